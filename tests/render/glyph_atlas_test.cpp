// Packing the font's glyph bitmaps into one texture.
#include "render/glyph_atlas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pixel values count up from first, row by row, so a misplaced texel shows up as a wrong number. A
// zero-sized bitmap gets no pixels.
GlyphBitmap numbered(int width, int rows, int first)
{
    GlyphBitmap bitmap;
    bitmap.width = width;
    bitmap.rows = rows;
    for (int i = 0; i < width * rows; ++i) {
        bitmap.pixels.push_back(static_cast<std::uint8_t>(first + i));
    }
    return bitmap;
}

std::uint8_t at(const GlyphAtlas& atlas, int x, int y)
{
    return atlas.pixels[static_cast<std::size_t>(y * atlas.width + x)];
}

// The texel whose corner a texture coordinate names.
glm::ivec2 texel(const GlyphAtlas& atlas, const glm::vec2& coordinate)
{
    const glm::vec2 scaled = coordinate * glm::vec2(static_cast<float>(atlas.width), static_cast<float>(atlas.height));
    EXPECT_EQ(scaled, glm::floor(scaled)) << "corners fall on texel edges";
    return glm::ivec2(scaled);
}

TEST(GlyphAtlas, EveryBitmapLiesAtItsCornersWithItsEdgesRepeatedAround)
{
    // The empty bitmap in the middle must still get its own corner entries, or the later indices
    // would no longer match the bitmaps.
    const std::vector<GlyphBitmap> bitmaps = {numbered(2, 3, 10), numbered(0, 0, 0), numbered(3, 1, 100)};
    const GlyphAtlas atlas = packGlyphAtlas(bitmaps);

    ASSERT_EQ(atlas.topLeft.size(), 3u);
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        SCOPED_TRACE(i);
        const GlyphBitmap& bitmap = bitmaps[i];
        const glm::ivec2 from = texel(atlas, atlas.topLeft[i]);
        const glm::ivec2 to = texel(atlas, atlas.bottomRight[i]);
        EXPECT_EQ(to - from, glm::ivec2(bitmap.width, bitmap.rows));
        // Runs one texel beyond the bitmap on each side to cover the border. Empty bitmaps are
        // skipped because clamp() needs an upper bound that is not below the lower one.
        for (int y = -1; y <= bitmap.rows && bitmap.width > 0; ++y) {
            for (int x = -1; x <= bitmap.width; ++x) {
                // For the 2 x 3 bitmap starting at 10, x = -1, y = 3 clamps to column 0, row 2:
                // index 4, value 14.
                const int inside = std::clamp(y, 0, bitmap.rows - 1) * bitmap.width + std::clamp(x, 0, bitmap.width - 1);
                EXPECT_EQ(at(atlas, from.x + x, from.y + y), bitmap.pixels[static_cast<std::size_t>(inside)])
                    << "texel " << x << ", " << y << " of the bitmap";
            }
        }
    }
}

TEST(GlyphAtlas, SidesArePowersOfTwoAndRowsWrapAtTheWidth)
{
    // Sixty bitmaps of 40 x 50: twelve cells of 42 to a 512-texel row, five rows of 52.
    const std::vector<GlyphBitmap> bitmaps(60, numbered(40, 50, 1));
    const GlyphAtlas atlas = packGlyphAtlas(bitmaps);

    // Twelve cells take 504 texels. Five rows take 260, just over 256, so the height becomes 512.
    EXPECT_EQ(atlas.width, 512);
    EXPECT_EQ(atlas.height, 512);
    EXPECT_EQ(texel(atlas, atlas.topLeft[11]), glm::ivec2(11 * 42 + 1, 1));
    EXPECT_EQ(texel(atlas, atlas.topLeft[12]), glm::ivec2(1, 53));
    EXPECT_EQ(texel(atlas, atlas.bottomRight[59]), glm::ivec2(11 * 42 + 41, 4 * 52 + 51));

    // With its border the bitmap needs 602 x 4 texels, so the width doubles to 1024.
    const GlyphAtlas wide = packGlyphAtlas({numbered(600, 2, 0)});
    EXPECT_EQ(wide.width, 1024);
    EXPECT_EQ(wide.height, 4);
}

}  // namespace
