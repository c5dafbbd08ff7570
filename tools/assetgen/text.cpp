/*
 * Renders a line of text with FreeType into a mask of coverage values, which can be thickened and
 * then blended into an image in one colour. renderText sizes the face, lays the glyphs out along a
 * pen line, measures their common bounds and copies them in. Mask rows count down from the top,
 * while paintMask places them at falling image y.
 */
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <iostream>

namespace assetgen {

namespace {

// Owns the library and the face for one rendering.
class FontFace {
public:
    // Failure is reported on stderr and leaves the face null, so callers must test get() before
    // using it.
    explicit FontFace(const std::string& path) {
        if (FT_Init_FreeType(&library_) != 0) {
            std::cerr << "assetgen: could not init FreeType Library\n";
            library_ = nullptr;
            return;
        }
        if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
            std::cerr << "assetgen: failed to load font " << path << '\n';
            face_ = nullptr;
        }
    }
    // The face belongs to the library and has to be released first.
    ~FontFace() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    // A copy would release the same FreeType handles twice.
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FT_Face get() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// Positions count from the pen's start on the baseline. The pixels are packed, width bytes to a
// row.
struct PlacedGlyph {
    int left;
    int top;  // above the baseline
    int width;
    int rows;
    std::vector<unsigned char> pixels;
};

// Sizes the face so that a capital H is `capHeight` pixels tall.
void sizeForCapitals(FT_Face face, int capHeight) {
    // The nominal size is not the height of a capital, so this first size serves only to measure
    // H. If H cannot be measured, it stays in force.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(capHeight));
    if (FT_Load_Char(face, 'H', FT_LOAD_DEFAULT) != 0 || face->glyph->metrics.height <= 0) {
        return;
    }
    // Metrics are in 1/64 pixel. With capHeight 100 and an H of 70 pixels, the second size is 100
    // * 100 / 70 = 142.
    const long measured = face->glyph->metrics.height / 64;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(capHeight * capHeight / std::max(1L, measured)));
}

std::vector<PlacedGlyph> layOut(FT_Face face, const std::string& text, int& penEnd) {
    std::vector<PlacedGlyph> glyphs;
    int pen = 0;
    for (const char character : text) {
        // Each byte is looked up as one character code; the cast through unsigned char keeps bytes
        // above 127 from turning negative. A glyph that fails to load is skipped and takes no
        // space.
        if (FT_Load_Char(face, static_cast<FT_ULong>(static_cast<unsigned char>(character)), FT_LOAD_RENDER) != 0) {
            std::cerr << "assetgen: failed to load glyph " << character << '\n';
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        PlacedGlyph glyph{pen + slot->bitmap_left, slot->bitmap_top, static_cast<int>(slot->bitmap.width),
                          static_cast<int>(slot->bitmap.rows), {}};
        for (int row = 0; row < glyph.rows; ++row) {
            // FreeType reuses the slot at the next load, so the pixels are copied out. Rows lie
            // pitch bytes apart, which may be more than the width.
            const unsigned char* source = slot->bitmap.buffer + row * slot->bitmap.pitch;
            glyph.pixels.insert(glyph.pixels.end(), source, source + glyph.width);
        }
        glyphs.push_back(std::move(glyph));
        pen += static_cast<int>(slot->advance.x >> 6);
    }
    penEnd = pen;
    return glyphs;
}

}  // namespace

float TextMask::at(int x, int y) const {
    // Reading outside gives 0, so dilate can look past the border without checks of its own.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0.0f;
    }
    return coverage[static_cast<std::size_t>(y * width + x)];
}

TextMask renderText(const std::string& fontPath, const std::string& text, int capHeight, int margin) {
    const FontFace font(fontPath);
    if (!font.get()) {
        return {};
    }
    sizeForCapitals(font.get(), capHeight);
    int penEnd = 0;
    const std::vector<PlacedGlyph> glyphs = layOut(font.get(), text, penEnd);

    // Starting from 0 keeps the baseline inside the bounds. The right edge begins at the pen's
    // end, so trailing spaces count, and grows if a glyph reaches further.
    int top = 0;
    int bottom = 0;
    int right = penEnd;
    for (const PlacedGlyph& glyph : glyphs) {
        top = std::max(top, glyph.top);
        bottom = std::min(bottom, glyph.top - glyph.rows);
        right = std::max(right, glyph.left + glyph.width);
    }
    // A first glyph that starts left of the pen, say at -2, shifts everything right by 2 so that
    // it begins at the margin.
    const int left = glyphs.empty() ? 0 : std::min(0, glyphs.front().left);

    TextMask mask;
    mask.width = right - left + 2 * margin;
    mask.height = top - bottom + 2 * margin;
    mask.coverage.assign(static_cast<std::size_t>(mask.width * mask.height), 0.0f);
    for (const PlacedGlyph& glyph : glyphs) {
        for (int row = 0; row < glyph.rows; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                const int x = margin + glyph.left - left + column;
                const int y = margin + top - glyph.top + row;
                float& cell = mask.coverage[static_cast<std::size_t>(y * mask.width + x)];
                // Where neighbouring glyphs overlap, the stronger coverage wins and a later empty
                // pixel erases nothing.
                cell = std::max(cell, glyph.pixels[static_cast<std::size_t>(row * glyph.width + column)] / 255.0f);
            }
        }
    }
    return mask;
}

// Gives each pixel the highest coverage within a disc of the radius. It reads the original and
// writes to the copy, so growth does not feed on itself. The size stays the same, so the mask
// needs a margin of at least the radius to avoid clipping.
TextMask dilate(const TextMask& mask, int radius) {
    TextMask grown = mask;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            float best = 0.0f;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    if (dx * dx + dy * dy <= radius * radius) {
                        best = std::max(best, mask.at(x + dx, y + dy));
                    }
                }
            }
            grown.coverage[static_cast<std::size_t>(y * mask.width + x)] = best;
        }
    }
    return grown;
}

void paintMask(Image& image, const TextMask& mask, int cx, int cy, const glm::vec3& colour) {
    const int left = cx - mask.width / 2;
    // Row 0 takes the highest y: with height 40 and cy = 100, the rows run from y = 120 down to
    // 81.
    const int top = cy + mask.height / 2;
    for (int row = 0; row < mask.height; ++row) {
        for (int column = 0; column < mask.width; ++column) {
            const float coverage = mask.at(column, row);
            if (coverage > 0.0f) {
                image.blend(left + column, top - row, colour, coverage);
            }
        }
    }
}

}  // namespace assetgen
