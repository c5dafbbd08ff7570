#include "noise.h"
#include "paint.h"
#include "textures.h"

#include <cmath>

namespace assetgen {

namespace {

using namespace paint;

constexpr int size = 512;

}  // namespace

// Clean brushed steel: fine streaks along u over a faintly clouded grey.
Image paintBrushedMetal() {
    Image image(size, size);
    image.fill([](const glm::vec2& uv) {
        const float fine = valueNoise(uv, 4, 384, 41u);
        const float coarse = valueNoise(uv, 2, 96, 42u);
        const float cloud = fbm(uv, 4, 4, 4, 43u);
        const float grey = 0.5f + 0.12f * fine + 0.08f * coarse + 0.1f * cloud;
        return glm::vec3(grey * 0.96f, grey * 0.98f, grey * 1.03f);
    });
    return image;
}

// Old painted pipe: grey-green paint flaking off into rust, with rust running down.
Image paintRustyMetal() {
    Image image(size, size);
    image.fill([](const glm::vec2& uv) {
        const float paintWear = fbm(uv, 6, 6, 5, 51u);
        const float run = valueNoise(uv, 40, 3, 52u);  // streaks along v
        const float rustAmount = glm::smoothstep(0.48f, 0.62f, paintWear + 0.15f * (run - 0.5f));
        glm::vec3 paintColour = rgb(74, 86, 78) * (0.85f + 0.25f * fbm(uv, 24, 24, 3, 53u));
        const float rustTone = fbm(uv, 16, 16, 4, 54u);
        glm::vec3 rust = glm::mix(rgb(92, 42, 16), rgb(164, 86, 34), rustTone);
        const CellSample pits = cellNoise(uv, 24, 24, 55u);
        rust *= 0.7f + 0.3f * glm::smoothstep(0.05f, 0.25f, pits.nearest);
        glm::vec3 colour = glm::mix(paintColour, rust, rustAmount);
        // A dark rim where the paint breaks.
        const float rim = 1.0f - std::abs(rustAmount - 0.5f) * 2.0f;
        return colour * (1.0f - 0.25f * rim);
    });
    return image;
}

}  // namespace assetgen
