#include "icon.h"

#include "paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

using namespace paint;

// The drawing is made of flat shapes in a square from -1 to 1 (y up), each
// given by its signed distance: negative inside. Hard edges sampled many
// times per pixel give clean anti-aliasing at every size.

float circle(const glm::vec2& p, const glm::vec2& centre, float radius) {
    return glm::length(p - centre) - radius;
}

// Close enough to the true distance near the edge, which is all the sampling needs.
float ellipse(const glm::vec2& p, const glm::vec2& centre, const glm::vec2& radii) {
    return (glm::length((p - centre) / radii) - 1.0f) * std::min(radii.x, radii.y);
}

float segment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, float halfWidth) {
    const glm::vec2 along = b - a;
    const float t = std::clamp(glm::dot(p - a, along) / glm::dot(along, along), 0.0f, 1.0f);
    return glm::length(p - a - along * t) - halfWidth;
}

float triangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    const glm::vec2 corners[3] = {a, b, c};
    float outside = -1e9f;
    float edge = 1e9f;
    const float winding = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 from = corners[i];
        const glm::vec2 to = corners[(i + 1) % 3];
        const glm::vec2 direction = glm::normalize(to - from);
        const glm::vec2 inward = glm::vec2(-direction.y, direction.x) * winding;
        outside = std::max(outside, -glm::dot(p - from, inward));
        edge = std::min(edge, segment(p, from, to, 0.0f));
    }
    return outside > 0.0f ? edge : outside;
}

// A triangle pulled toward its middle, for the inner ear.
float shrunkTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, float scale) {
    const glm::vec2 middle = (a + b + c) / 3.0f;
    return triangle(p, middle + (a - middle) * scale, middle + (b - middle) * scale, middle + (c - middle) * scale);
}

// Where the parts sit. The head fills the lower part of the square, the cap
// its top, the ears stick out sideways from under the cap.
const glm::vec2 headCentre(0.0f, -0.2f);
const glm::vec2 headRadii(0.72f, 0.6f);
const glm::vec2 crownCentre(0.0f, 0.1f);
const glm::vec2 crownRadii(0.6f, 0.64f);
const glm::vec2 visorCentre(0.0f, 0.08f);
const glm::vec2 visorRadii(0.7f, 0.17f);
const glm::vec2 eyeCentre(0.29f, -0.16f);
const glm::vec2 eyeRadii(0.16f, 0.13f);
constexpr float rimWidth = 0.055f;

struct Ear {
    glm::vec2 base0;
    glm::vec2 base1;
    glm::vec2 tip;
};

Ear ear(float side) {
    return {{side * 0.5f, -0.05f}, {side * 0.34f, 0.3f}, {side * 0.93f, 0.52f}};
}

float earDistance(const glm::vec2& p) {
    const Ear left = ear(-1.0f);
    const Ear right = ear(1.0f);
    return std::min(triangle(p, left.base0, left.base1, left.tip), triangle(p, right.base0, right.base1, right.tip));
}

float crownDistance(const glm::vec2& p) {
    // Only the dome above the band; the visor covers the join.
    return std::max(ellipse(p, crownCentre, crownRadii), crownCentre.y - p.y);
}

float silhouette(const glm::vec2& p) {
    return std::min({earDistance(p), ellipse(p, headCentre, headRadii), crownDistance(p),
                     ellipse(p, visorCentre, visorRadii)});
}

// Light falls from the upper left, as on the game's title screen.
float light(const glm::vec2& p, const glm::vec2& centre, const glm::vec2& radii) {
    const glm::vec2 local = (p - centre) / radii;
    return std::clamp(0.75f + 0.35f * glm::dot(local, glm::vec2(-0.55f, 0.65f)), 0.35f, 1.15f);
}

glm::vec3 earColour(const glm::vec2& p) {
    const float side = p.x < 0.0f ? -1.0f : 1.0f;
    const Ear e = ear(side);
    if (shrunkTriangle(p, e.base0, e.base1, e.tip, 0.55f) < 0.0f) {
        return rgb(176, 104, 116);
    }
    return rgb(34, 34, 42);
}

glm::vec3 eyeColour(const glm::vec2& local) {
    if (circle(local, glm::vec2(-0.05f, 0.045f), 0.032f) < 0.0f) {
        return rgb(255, 255, 245);
    }
    if (ellipse(local, glm::vec2(0.0f), glm::vec2(0.035f, 0.11f)) < 0.0f) {
        return rgb(8, 8, 10);
    }
    return glm::mix(rgb(150, 178, 30), rgb(236, 208, 62), std::clamp(0.5f - local.y * 4.0f, 0.0f, 1.0f));
}

glm::vec3 headColour(const glm::vec2& p) {
    glm::vec3 fur = rgb(30, 30, 38) + rgb(58, 60, 80) * (light(p, headCentre, headRadii) - 0.35f);
    // The visor throws a shadow onto the brow.
    const float shade = glm::smoothstep(0.02f, -0.12f, p.y - visorCentre.y + visorRadii.y);
    fur *= 1.0f - 0.5f * shade;
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec2 centre(side * eyeCentre.x, eyeCentre.y);
        if (ellipse(p, centre, eyeRadii) < 0.0f) {
            return eyeColour(p - centre);
        }
        if (circle(p, glm::vec2(side * 0.11f, -0.49f), 0.14f) < 0.0f) {
            fur = rgb(58, 58, 68);  // muzzle
        }
    }
    if (triangle(p, {-0.075f, -0.36f}, {0.075f, -0.36f}, {0.0f, -0.44f}) < 0.0f) {
        return rgb(214, 120, 138);
    }
    return fur;
}

// Three whiskers a side, fanning out from the muzzle past the cheeks.
float whiskerDistance(const glm::vec2& p) {
    float distance = 1e9f;
    for (const float side : {-1.0f, 1.0f}) {
        for (const float rise : {0.1f, 0.0f, -0.1f}) {
            const glm::vec2 from(side * 0.2f, -0.46f + rise * 0.3f);
            const glm::vec2 to(side * 0.98f, -0.44f + rise * 1.4f);
            distance = std::min(distance, segment(p, from, to, 0.011f));
        }
    }
    return distance;
}

glm::vec3 crownColour(const glm::vec2& p) {
    glm::vec3 cloth = rgb(186, 24, 28) * light(p, crownCentre, crownRadii);
    // Seams of the panels bend with the dome toward the button on top.
    const float height = std::clamp((p.y - crownCentre.y) / crownRadii.y, 0.0f, 1.0f);
    const float width = std::sqrt(1.0f - height * height);
    for (const float panel : {-0.45f, 0.0f, 0.45f}) {
        if (std::abs(p.x - panel * crownRadii.x * width) < 0.014f) {
            cloth *= 0.6f;
        }
    }
    if (circle(p, crownCentre + glm::vec2(0.0f, crownRadii.y - 0.02f), 0.06f) < 0.0f) {
        cloth = rgb(150, 20, 24);
    }
    return cloth;
}

glm::vec3 visorColour(const glm::vec2& p, bool detailed) {
    glm::vec3 cloth = rgb(140, 16, 22) * light(p, visorCentre, visorRadii);
    // A row of pale stitches along the front edge.
    const float edge = ellipse(p, visorCentre, visorRadii);
    if (detailed && edge > -0.045f && edge < -0.03f && p.y < visorCentre.y && fract(p.x * 12.0f) < 0.55f) {
        cloth = rgb(236, 210, 200);
    }
    return cloth;
}

// The colour and coverage of one sample point, front to back. Whiskers and
// stitches only blur into noise in the small sizes, so those leave them out.
glm::vec4 sample(const glm::vec2& p, bool detailed) {
    if (ellipse(p, visorCentre, visorRadii) < 0.0f) {
        return glm::vec4(visorColour(p, detailed), 1.0f);
    }
    if (crownDistance(p) < 0.0f) {
        return glm::vec4(crownColour(p), 1.0f);
    }
    if (detailed && whiskerDistance(p) < 0.0f) {
        return glm::vec4(rgb(222, 222, 214), 1.0f);
    }
    if (ellipse(p, headCentre, headRadii) < 0.0f) {
        return glm::vec4(headColour(p), 1.0f);
    }
    if (earDistance(p) < 0.0f) {
        return glm::vec4(earColour(p), 1.0f);
    }
    // A pale rim keeps the black cat visible on a dark panel.
    if (silhouette(p) < rimWidth) {
        return glm::vec4(rgb(236, 232, 220), 1.0f);
    }
    return glm::vec4(0.0f);
}

}  // namespace

TranslucentImage paintIcon(int size) {
    // More samples per pixel for the small sizes, where every edge pixel shows.
    const int samples = std::max(4, 64 / size);
    const float scale = 2.0f / static_cast<float>(size * samples);
    const bool detailed = size >= 48;
    TranslucentImage icon{Image(size, size), std::vector<float>(static_cast<std::size_t>(size * size), 0.0f)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            glm::vec3 colour(0.0f);
            float coverage = 0.0f;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const glm::vec2 p(static_cast<float>(x * samples + sx) + 0.5f,
                                      static_cast<float>(y * samples + sy) + 0.5f);
                    const glm::vec4 s = sample(p * scale - 1.0f, detailed);
                    colour += glm::vec3(s) * s.a;
                    coverage += s.a;
                }
            }
            if (coverage > 0.0f) {
                icon.colour.at(x, y) = colour / coverage;
            }
            icon.alpha[static_cast<std::size_t>(y * size + x)] = coverage / static_cast<float>(samples * samples);
        }
    }
    return icon;
}

}  // namespace assetgen
