#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

// One glyph's bitmap: one byte of coverage per pixel, top row first.
struct GlyphBitmap {
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> pixels;
};

// The font's glyphs side by side in one picture, so that a whole string
// draws from one texture. Each bitmap sits in a cell with a one-texel border
// that repeats its edge texels: a bilinear lookup near a glyph's edge then
// reads what it would read from a texture of that glyph alone, clamped to
// its edge, and nothing of the glyph beside it.
struct GlyphAtlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // top row first, rows packed without padding
    // Per bitmap, in the order given: its top-left and bottom-right corners
    // as texture coordinates (t = 0 at the atlas's top row).
    std::vector<glm::vec2> topLeft;
    std::vector<glm::vec2> bottomRight;
};

// Packs the bitmaps in rows, in the order given, into a picture whose sides
// are powers of two (so that every corner is an exact binary fraction). An
// empty bitmap (the space) gets a cell of border alone, with nothing in it.
GlyphAtlas packGlyphAtlas(const std::vector<GlyphBitmap>& bitmaps);
