#pragma once

#include "shapes.h"

#include <cmath>

// Measures shared by the models (and by the textures that must line up with them).
// Everything is in section-local units: a section runs from z = 0 to z = -17,
// x is sideways, y is up, the walking surface is y = 0.
namespace assetgen::layout {

constexpr float sectionLength = 17.0f;
constexpr float halfWidth = 6.0f;

// One texture repeat in world units: 17 / 4, so the pattern runs on without a
// seam from one section into the next.
constexpr float textureRepeat = sectionLength / 4.0f;

// The tube: upright walls, then a shallow vault. A player at the height limit
// (origin 9.5, sphere top 10.5) is still clear of the lowest point of the vault.
constexpr float wallTop = 11.5f;
constexpr float ceilingApex = 12.5f;
constexpr float ceilingThickness = 0.5f;
constexpr float vaultRadius =
    (halfWidth * halfWidth + (ceilingApex - wallTop) * (ceilingApex - wallTop)) / (2.0f * (ceilingApex - wallTop));
constexpr float vaultCentreY = ceilingApex - vaultRadius;

// Underside of the vault above a sideways position |x| <= halfWidth.
inline float ceilingHeight(float x) {
    return vaultCentreY + std::sqrt(vaultRadius * vaultRadius - x * x);
}

// The gap across the floor: the near edge drops straight into the pit, the water
// fills it up to the foot of a ramp on the far side, which a running player slides up.
constexpr float gapNearZ = -4.0f;
constexpr float waterFarZ = -9.0f;
constexpr float waterLevel = -1.5f;
constexpr float pitBottom = -2.5f;
constexpr float rampDegrees = 25.0f;
inline float rampTan() {
    return std::tan(rampDegrees * 3.14159265f / 180.0f);
}
// Where the ramp leaves the pit bottom, and where it meets the floor again.
inline float rampFootZ() {
    return waterFarZ + (waterLevel - pitBottom) / rampTan();
}
inline float rampTopZ() {
    return waterFarZ - (0.0f - waterLevel) / rampTan();
}

// Obstacles along the course.
constexpr float barrelZ = -8.0f;
constexpr float barrelRadius = 1.1f;
constexpr float barrelHeight = 2.4f;
constexpr float middlePipeZ = -10.0f;
constexpr float middlePipeRadius = 0.5f;
constexpr float groupPipeRadius = 0.35f;
constexpr float ceilingPipeY = 11.1f;  // the double pipe across the tunnel
constexpr float ceilingPipeRadius = 0.4f;

// The wall lamp and the spotlights sit where their lights are.
constexpr float lampY = 5.0f;

}  // namespace assetgen::layout

// Regions of the shared textures that small parts map into.
namespace assetgen::atlas {

// texture_lamp.jpg: painted metal on the left half, lit glass on the right half.
inline const UvRect lampMetal{{0.03f, 0.03f}, {0.47f, 0.97f}};
inline const UvRect lampGlass{{0.53f, 0.03f}, {0.97f, 0.97f}};

// black_fur.png: fur everywhere except a column on the right with an eye and a nose patch.
inline const UvRect fur{{0.0f, 0.0f}, {0.74f, 1.0f}};
inline const UvRect eye{{0.78f, 0.78f}, {0.98f, 0.98f}};
inline const UvRect nose{{0.80f, 0.52f}, {0.96f, 0.68f}};

// cap_red.jpg: six crown panels above, the darker visor cloth in the bottom band.
inline const UvRect capCrown{{0.0f, 0.2f}, {1.0f, 1.0f}};
inline const UvRect capVisor{{0.02f, 0.01f}, {0.98f, 0.17f}};

// The sign boards: the picture covers the whole texture once; the board's edges
// take the colour of its border.
inline const UvRect signFace{{0.0f, 0.0f}, {1.0f, 1.0f}};
inline const UvRect signEdge{{0.004f, 0.02f}, {0.006f, 0.03f}};

}  // namespace assetgen::atlas
