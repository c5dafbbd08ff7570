/*
 * Produces repeatable pseudo-random values and tiling noise from integer arithmetic. The lattice
 * functions keep no state: valueNoise and cellNoise wrap their cell numbers and feed them to
 * hash01, and fbm stacks several layers of valueNoise. Rng instead carries a state from call to
 * call, so its results depend on the order of the draws.
 */
#include "noise.h"

#include <cmath>

namespace assetgen {

namespace {

// The sign of % follows the dividend, so a negative rest is lifted by one period: wrap(-1, 8)
// gives 7. The period must be positive.
int wrap(int value, int period) {
    const int rest = value % period;
    return rest < 0 ? rest + period : rest;
}

// Runs from 0 to 1 with zero slope and zero curvature at both ends, so neighbouring noise cells
// join without a visible crease.
float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

}  // namespace

std::uint32_t hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float hash01(int x, int y, std::uint32_t seed) {
    // Dropping 8 bits leaves 24, which a float holds exactly; dividing by 2^24 then stays below 1.
    return static_cast<float>(hash(x, y, seed) >> 8) / 16777216.0f;
}

std::uint32_t Rng::next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorshifted = static_cast<std::uint32_t>(((state_ >> 18u) ^ state_) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(state_ >> 59u);
    // The mask turns the left shift into 0 when rotation is 0, since shifting a 32-bit value by 32
    // is undefined.
    return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

float Rng::uniform() {
    return static_cast<float>(next() >> 8) / 16777216.0f;
}

float Rng::range(float low, float high) {
    return low + (high - low) * uniform();
}

float valueNoise(const glm::vec2& uv, int cellsX, int cellsY, std::uint32_t seed) {
    const float x = uv.x * static_cast<float>(cellsX);
    const float y = uv.y * static_cast<float>(cellsY);
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Wrapping the corners makes the repeat seamless: with 4 cells, uv.x = 0.9 gives x = 3.6, so
    // it blends column 3 with column 0.
    const int x0 = wrap(static_cast<int>(fx), cellsX);
    const int y0 = wrap(static_cast<int>(fy), cellsY);
    const int x1 = wrap(x0 + 1, cellsX);
    const int y1 = wrap(y0 + 1, cellsY);
    const float tx = fade(x - fx);
    const float ty = fade(y - fy);
    const float bottom = glm::mix(hash01(x0, y0, seed), hash01(x1, y0, seed), tx);
    const float top = glm::mix(hash01(x0, y1, seed), hash01(x1, y1, seed), tx);
    return glm::mix(bottom, top, ty);
}

float fbm(const glm::vec2& uv, int cellsX, int cellsY, int octaves, std::uint32_t seed, float gain) {
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        // Doubling whole cell counts keeps each octave tiling, and the shifted seed stops octaves
        // from sharing lattice values.
        sum += weight * valueNoise(uv, cellsX << octave, cellsY << octave, seed + static_cast<std::uint32_t>(octave));
        total += weight;
        weight *= gain;
    }
    // Dividing by the summed weights keeps the range: three octaves at gain 0.5 weigh 1 + 0.5 +
    // 0.25 = 1.75. At least one octave is needed, or this is 0 / 0.
    return sum / total;
}

CellSample cellNoise(const glm::vec2& uv, int cellsX, int cellsY, std::uint32_t seed, float jitter) {
    const glm::vec2 p(uv.x * static_cast<float>(cellsX), uv.y * static_cast<float>(cellsY));
    const glm::ivec2 base(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    CellSample sample{1e9f, 1e9f, {0, 0}};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const glm::ivec2 cell = base + glm::ivec2(dx, dy);
            const glm::ivec2 wrapped(wrap(cell.x, cellsX), wrap(cell.y, cellsY));
            const glm::vec2 offset(hash01(wrapped.x, wrapped.y, seed), hash01(wrapped.x, wrapped.y, seed + 101u));
            // The random offset comes from the wrapped cell but the position from the unwrapped
            // one, so distances stay right across the seam. A jitter of 0.8 keeps the point
            // between 0.1 and 0.9 of its cell.
            const glm::vec2 point = glm::vec2(cell) + 0.5f + (offset - 0.5f) * jitter;
            const float distance = glm::length(point - p);
            if (distance < sample.nearest) {
                // The old nearest has to move down to second before it is overwritten.
                sample.second = sample.nearest;
                sample.nearest = distance;
                sample.cell = wrapped;
            } else if (distance < sample.second) {
                sample.second = distance;
            }
        }
    }
    return sample;
}

}  // namespace assetgen
