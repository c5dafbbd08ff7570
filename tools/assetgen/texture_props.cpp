#include "layout.h"
#include "noise.h"
#include "paint.h"
#include "textures.h"

#include <cmath>

namespace assetgen {

namespace {

using namespace paint;

// Heights of the barrel's iron hoops, as fractions of its height (v).
struct Hoop {
    float low;
    float high;
};
constexpr Hoop hoops[] = {{0.07f, 0.15f}, {0.29f, 0.35f}, {0.65f, 0.71f}, {0.85f, 0.93f}};

glm::vec3 hoopIron(const glm::vec2& uv, float across) {
    glm::vec3 iron = rgb(52, 50, 50) * (0.8f + 0.4f * fbm(uv, 32, 8, 3, 61u));
    const float rust = glm::smoothstep(0.55f, 0.7f, fbm(uv, 12, 6, 4, 62u));
    iron = glm::mix(iron, rgb(112, 56, 24), rust * 0.8f);
    return iron * (0.75f + 0.4f * std::sin(across * 3.14159f));  // rounded band
}

}  // namespace

// Oak staves (8 per repeat; the barrel wraps the texture twice round) held by
// four riveted iron hoops.
Image paintBarrelStaves() {
    constexpr int staves = 8;
    Image image(512, 512);
    image.fill([](const glm::vec2& uv) {
        const float across = uv.x * staves;
        const int stave = static_cast<int>(std::floor(across)) % staves;
        const float tone = hash01(stave, 0, 63u);
        const float grain = valueNoise(glm::vec2(uv.x + 0.02f * fbm(uv, 8, 8, 3, 64u), uv.y), 96, 3, 65u);
        glm::vec3 wood = glm::mix(rgb(104, 62, 30), rgb(146, 94, 48), tone);
        wood *= 0.75f + 0.4f * grain;
        wood = glm::mix(wood, rgb(58, 44, 30), 0.4f * glm::smoothstep(0.6f, 0.8f, fbm(uv, 4, 4, 4, 66u)));
        const float joint = line(toGrid(across, 1.0f), 0.03f, 0.03f);
        wood *= 1.0f - 0.7f * joint;
        for (const Hoop& hoop : hoops) {
            if (uv.y >= hoop.low && uv.y <= hoop.high) {
                const float inBand = (uv.y - hoop.low) / (hoop.high - hoop.low);
                glm::vec3 iron = hoopIron(uv, inBand);
                const glm::vec2 rivet((fract(across) - 0.5f) * 2.0f, (inBand - 0.5f) * 2.0f);
                if (glm::length(rivet * glm::vec2(1.0f, 0.55f)) < 0.22f) {
                    iron = rgb(130, 120, 110);
                }
                return iron;
            }
            // The hoops press a shadow into the wood just beside them.
            const float near = std::min(std::abs(uv.y - hoop.low), std::abs(uv.y - hoop.high));
            wood *= 0.7f + 0.3f * glm::smoothstep(0.0f, 0.02f, near);
        }
        return wood;
    });
    return image;
}

// Left half: the lamp's painted metal body; right half: its glass, amber with
// the rings of a pressed lens.
Image paintLamp() {
    Image image(256, 256);
    image.fill([](const glm::vec2& uv) {
        if (uv.x < 0.5f) {
            const glm::vec2 local(uv.x * 2.0f, uv.y);
            glm::vec3 metal = rgb(58, 70, 62) * (0.8f + 0.35f * fbm(local, 8, 8, 4, 71u));
            const float scratch = glm::smoothstep(0.85f, 0.95f, valueNoise(local, 3, 64, 72u));
            metal = glm::mix(metal, rgb(150, 150, 140), scratch * 0.5f);
            return glm::mix(metal, rgb(110, 60, 30), 0.6f * glm::smoothstep(0.62f, 0.75f, fbm(local, 6, 6, 3, 73u)));
        }
        const glm::vec2 local((uv.x - 0.5f) * 2.0f, uv.y);
        const float centre = glm::length(local - glm::vec2(0.5f));
        const float rings = 0.5f + 0.5f * std::cos(centre * 6.2831853f * 7.0f);
        const float ribs = 0.5f + 0.5f * std::cos(local.y * 6.2831853f * 9.0f);
        const float glow = 1.0f - 0.5f * glm::smoothstep(0.0f, 0.7f, centre);
        // Dark amber: the lamp's own light reaches the glass in full and
        // brightens it several times over, to a warm white at its middle.
        glm::vec3 glass = glm::mix(rgb(110, 66, 16), rgb(150, 110, 40), glow);
        return glass * (0.92f + 0.03f * rings + 0.05f * ribs);
    });
    return image;
}

// An orange, pebbled ball in the sphere's own longitude/latitude layout, with the
// black seams of a basketball: two great circles and two curved seams.
Image paintBasketball() {
    Image image(512, 256);
    image.fill([](const glm::vec2& uv) {
        const float longitude = uv.x * 6.2831853f;
        const float latitude = (uv.y - 0.5f) * 3.14159265f;
        const glm::vec3 p(std::cos(latitude) * std::sin(longitude), std::sin(latitude),
                          std::cos(latitude) * std::cos(longitude));
        const float seamWidth = 0.026f;
        float seam = std::max(line(p.y, seamWidth, 0.008f), line(p.x, seamWidth, 0.008f));
        // The curved seams wind round the ends of the z axis, bending toward the poles.
        const float curve = std::abs(p.z) - (0.62f + 0.32f * (p.x * p.x - p.y * p.y));
        seam = std::max(seam, line(curve, seamWidth * 0.8f, 0.008f));
        const CellSample pebble = cellNoise(uv, 96, 48, 81u);
        glm::vec3 leather = glm::mix(rgb(190, 82, 26), rgb(222, 110, 40), fbm(uv, 8, 4, 3, 82u));
        leather *= 0.82f + 0.22f * glm::smoothstep(0.05f, 0.45f, pebble.nearest);
        return glm::mix(leather, rgb(22, 16, 14), seam);
    });
    return image;
}

// Black fur: fine strands over a near-black base, with a faint blue sheen so the
// cat's shape still reads in the dark. The right-hand column holds the eye and
// the nose patches.
Image paintBlackFur() {
    Image image(512, 512);
    image.fill([](const glm::vec2& uv) {
        const float strands = valueNoise(glm::vec2(uv.x + 0.01f * valueNoise(uv, 8, 8, 91u), uv.y), 160, 12, 92u);
        const float clumps = fbm(uv, 12, 6, 3, 93u);
        const float light = 0.45f * strands * strands + 0.35f * clumps;
        return rgb(20, 20, 24) + light * rgb(70, 72, 88);
    });
    // Eye: a yellow-green iris with a slit pupil, which faces forward at s = 0.5.
    const UvRect& eye = atlas::eye;
    const UvRect& nose = atlas::nose;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const glm::vec2 uv((x + 0.5f) / image.width(), (y + 0.5f) / image.height());
            const glm::vec2 e = (uv - eye.min) / (eye.max - eye.min);
            if (e.x >= -0.02f && e.x <= 1.02f && e.y >= -0.02f && e.y <= 1.02f) {
                glm::vec3 iris = glm::mix(rgb(168, 190, 40), rgb(230, 200, 60), glm::smoothstep(0.2f, 0.8f, e.y));
                const float slitHalf = 0.05f * std::max(0.0f, 1.0f - std::pow((e.y - 0.5f) / 0.34f, 2.0f));
                iris = glm::mix(iris, rgb(8, 8, 8), line(e.x - 0.5f, slitHalf, 0.01f));
                const float glint = glm::length((e - glm::vec2(0.43f, 0.63f)) * glm::vec2(1.0f, 1.4f));
                image.at(x, y) = glm::mix(iris, rgb(255, 255, 245), line(glint, 0.025f, 0.01f));
            }
            const glm::vec2 n = (uv - nose.min) / (nose.max - nose.min);
            if (n.x >= -0.02f && n.x <= 1.02f && n.y >= -0.02f && n.y <= 1.02f) {
                image.at(x, y) = rgb(200, 120, 130) * (0.9f + 0.15f * valueNoise(uv, 64, 64, 94u));
            }
        }
    }
    return image;
}

// Red cotton twill: six crown panels with stitched seams, and a darker visor band
// with rows of stitching along its edge.
Image paintCapCloth() {
    Image image(256, 256);
    const UvRect& crown = atlas::capCrown;
    const UvRect& visor = atlas::capVisor;
    image.fill([&](const glm::vec2& uv) {
        const float twill = 0.5f + 0.5f * std::sin((uv.x + uv.y) * 6.2831853f * 64.0f);
        glm::vec3 cloth = rgb(186, 24, 28) * (0.88f + 0.1f * twill + 0.1f * fbm(uv, 8, 8, 3, 101u));
        if (uv.y >= crown.min.y) {
            const float seam = line(toGrid(uv.x, 1.0f / 6.0f), 0.004f, 0.004f);
            const float stitchRow = line(toGrid(uv.x, 1.0f / 6.0f) - 0.02f, 0.003f, 0.003f);
            const float dashes = std::sin(uv.y * 6.2831853f * 40.0f) > 0.0f ? 1.0f : 0.0f;
            cloth *= 1.0f - 0.5f * seam;
            cloth = glm::mix(cloth, rgb(240, 220, 210), 0.8f * stitchRow * dashes);
            return cloth;
        }
        cloth *= 0.72f;
        const float t = (uv.y - visor.min.y) / (visor.max.y - visor.min.y);
        const float rows = std::min(std::abs(t - 0.3f), std::min(std::abs(t - 0.5f), std::abs(t - 0.7f)));
        const float dashes = std::sin(uv.x * 6.2831853f * 50.0f) > 0.0f ? 1.0f : 0.0f;
        return glm::mix(cloth, rgb(230, 200, 190), 0.7f * line(rows, 0.04f, 0.04f) * dashes);
    });
    return image;
}

}  // namespace assetgen
