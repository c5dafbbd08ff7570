#pragma once

#include <cstdint>
#include <vector>

// One level of a texture's mipmap chain: 4 bytes per pixel (any channel
// order), rows packed without padding.
struct MipLevel {
    unsigned int width = 0;
    unsigned int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The levels below the given picture, each half the size of the one before
// (rounded down, at least 1), down to 1 x 1: every pixel is the rounded mean
// of the 2 x 2 block it covers in the level above, or of what is left of the
// block at an odd edge. Empty for a 1 x 1 picture.
//
// Built on the CPU because the software GL driver's own mipmap generation
// compiles a blitting program the first time it runs, which costs a large
// share of the game's start-up; the box filter is the one that does.
std::vector<MipLevel> buildMipChain(unsigned int width, unsigned int height, const std::vector<std::uint8_t>& pixels);
