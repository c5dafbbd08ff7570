#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace assetgen {

// Integer hash of a lattice point; the whole generator draws its chance from
// this and from Rng, never from the C library, so every build is the same.
std::uint32_t hash(int x, int y, std::uint32_t seed);
float hash01(int x, int y, std::uint32_t seed);

// A small deterministic generator for placing details (rivets, specks, strands).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    std::uint32_t next();
    float uniform();                        // [0, 1)
    float range(float low, float high);     // [low, high)

private:
    std::uint64_t state_;
};

// Smooth value noise in [0, 1] over texture space, wrapping at uv 0 and 1 with
// `cellsX` x `cellsY` lattice cells per repeat, so textures built from it tile.
float valueNoise(const glm::vec2& uv, int cellsX, int cellsY, std::uint32_t seed);

// Sum of octaves of value noise, each twice as fine as the last, in [0, 1].
float fbm(const glm::vec2& uv, int cellsX, int cellsY, int octaves, std::uint32_t seed, float gain = 0.5f);

// Distances to the nearest and second nearest jittered cell point (in cell units),
// and the cell the nearest point belongs to; wraps like valueNoise.
struct CellSample {
    float nearest;
    float second;
    glm::ivec2 cell;
};
CellSample cellNoise(const glm::vec2& uv, int cellsX, int cellsY, std::uint32_t seed, float jitter = 0.8f);

}  // namespace assetgen
