#pragma once

#include <glm/glm.hpp>

#include <cmath>

// Small colour and shaping helpers shared by the texture painters.
namespace assetgen::paint {

inline glm::vec3 rgb(int r, int g, int b) {
    return glm::vec3(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)) / 255.0f;
}

inline float fract(float value) {
    return value - std::floor(value);
}

// 1 inside a line of half width `halfWidth` around 0, fading out over `soft`.
inline float line(float distance, float halfWidth, float soft) {
    return 1.0f - glm::smoothstep(halfWidth, halfWidth + soft, std::abs(distance));
}

// Distance from `value` to the nearest multiple of `step`.
inline float toGrid(float value, float step) {
    const float within = fract(value / step) * step;
    return std::min(within, step - within);
}

}  // namespace assetgen::paint
