#pragma once

#include "shapes.h"

#include <cmath>

// Measures shared by the models (and by the textures that must line up with them).
// Everything is in section-local units: a section runs from z = 0 to z = -17,
// x is sideways, y is up, the walking surface is y = 0.
namespace assetgen::layout {

constexpr float sectionLength = 17.0f;
// The walls stand half a unit behind the lamps' lights (x = -6 and 6, where
// the course places them), so that each light falls on its own wall and
// leaves a pool there. The lamps reach out to their lights on brackets.
constexpr float halfWidth = 6.5f;
constexpr float lampX = 6.0f;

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

// The wall lamp and the spotlights sit where their lights are: at the start
// of a section (z = 0), which is also the end of the section before it.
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

// exit_texture.jpg: the exit sign's picture covers the whole texture.
inline const UvRect exitPicture{{0.0f, 0.0f}, {1.0f, 1.0f}};

// shield_marrowgate.jpg, 1024 x 512 pixels: the title board's picture in the
// top half; below it one repeat of the brick wall and one of the cobbles for
// the entrance the title model carries. Each repeat is surrounded by a margin
// of 16 pixels that carries the picture on round its edges, so that
// filtering at a repeat's edge blends into the same picture.
constexpr int titleAtlasWidth = 1024;
constexpr int titleAtlasHeight = 512;
constexpr int titleTileMargin = 16;
inline const UvRect titlePicture{{0.0f, 0.5f}, {1.0f, 1.0f}};
inline const UvRect titleBricks{{16.0f / 1024.0f, 16.0f / 512.0f}, {496.0f / 1024.0f, 240.0f / 512.0f}};
inline const UvRect titleCobbles{{528.0f / 1024.0f, 16.0f / 512.0f}, {1008.0f / 1024.0f, 240.0f / 512.0f}};

// A board's edges and back take the colour of the steel border round its picture.
inline UvRect signEdge(const UvRect& picture) {
    return {picture.at(0.004f, 0.02f), picture.at(0.006f, 0.03f)};
}

}  // namespace assetgen::atlas
