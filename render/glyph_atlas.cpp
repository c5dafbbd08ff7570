/*
 * Packs glyph bitmaps of varying sizes into one coverage picture and works out each one's texture
 * coordinates. The width is settled first, since the placing of the cells breaks its rows against
 * it; the height those rows use then sizes the pixel buffer, and only after that are bitmaps
 * copied in. Cells, corners and bitmaps share one index throughout.
 */
#include "render/glyph_atlas.h"

#include <algorithm>

namespace {

constexpr int atlasWidth = 512;
constexpr int border = 1;

// Doubles from 1, so an exact power stays as it is (512 gives 512, 513 gives 1024) and zero gives
// 1.
int powerOfTwoAtLeast(int value)
{
    int power = 1;
    while (power < value) {
        power *= 2;
    }
    return power;
}

struct Cell {
    int x = 0;  // the cell's top-left corner, border included
    int y = 0;
};

// Rows of cells, left to right, each row as high as its highest cell.
std::vector<Cell> placeCells(const std::vector<GlyphBitmap>& bitmaps, int width, int& usedHeight)
{
    std::vector<Cell> cells(bitmaps.size());
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const int cellWidth = bitmaps[i].width + 2 * border;
        const int cellHeight = bitmaps[i].rows + 2 * border;
        // With width 512 and glyphs 10 wide, cells take 12 each: 42 fill 504, and the 43rd would
        // reach 516, so it starts a new row. The caller makes the width at least that of the
        // widest cell, so a cell at x = 0 always fits.
        if (x + cellWidth > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        cells[i] = Cell{x, y};
        x += cellWidth;
        rowHeight = std::max(rowHeight, cellHeight);
    }
    usedHeight = y + rowHeight;
    return cells;
}

// The bitmap into its cell, each texel of the border a copy of the nearest edge texel.
void copyWithBorder(const GlyphBitmap& bitmap, const Cell& cell, GlyphAtlas& atlas)
{
    for (int row = -border; row < bitmap.rows + border; ++row) {
        const int fromRow = std::clamp(row, 0, bitmap.rows - 1);
        for (int column = -border; column < bitmap.width + border; ++column) {
            const int fromColumn = std::clamp(column, 0, bitmap.width - 1);
            const std::size_t to = static_cast<std::size_t>(cell.y + border + row) * static_cast<std::size_t>(atlas.width) +
                                   static_cast<std::size_t>(cell.x + border + column);
            atlas.pixels[to] = bitmap.pixels[static_cast<std::size_t>(fromRow * bitmap.width + fromColumn)];
        }
    }
}

}  // namespace

GlyphAtlas packGlyphAtlas(const std::vector<GlyphBitmap>& bitmaps)
{
    int widest = 0;
    for (const GlyphBitmap& bitmap : bitmaps) {
        widest = std::max(widest, bitmap.width + 2 * border);
    }
    GlyphAtlas atlas;
    atlas.width = powerOfTwoAtLeast(std::max(atlasWidth, widest));
    int usedHeight = 0;
    const std::vector<Cell> cells = placeCells(bitmaps, atlas.width, usedHeight);
    atlas.height = powerOfTwoAtLeast(std::max(usedHeight, 1));
    atlas.pixels.assign(static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height), 0);

    const glm::vec2 size(static_cast<float>(atlas.width), static_cast<float>(atlas.height));
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const GlyphBitmap& bitmap = bitmaps[i];
        const glm::vec2 corner(static_cast<float>(cells[i].x + border), static_cast<float>(cells[i].y + border));
        // Both corners leave the border out: a glyph 10 wide in the first cell spans 1/512 to
        // 11/512.
        atlas.topLeft.push_back(corner / size);
        atlas.bottomRight.push_back((corner + glm::vec2(static_cast<float>(bitmap.width), static_cast<float>(bitmap.rows))) / size);
        // An empty bitmap has no edge texel to repeat, and its clamp would get an upper bound of
        // -1, below the lower one. Its corners are still pushed, which keeps the indices in step.
        if (bitmap.width > 0 && bitmap.rows > 0) {
            copyWithBorder(bitmap, cells[i], atlas);
        }
    }
    return atlas;
}
