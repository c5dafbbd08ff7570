/*
 * Builds one large RGB image in memory as a grid of captioned pictures, then writes it out as a
 * PNG. The constructor sizes and fills the sheet, each placement copies a picture into its cell
 * and draws the caption beneath it with FreeType, and saving converts the result through
 * FreeImage. All of them work on the same top-down, tightly packed pixel buffer, so pictures have
 * to be placed before the sheet is saved.
 */
#include "contact_sheet.h"

#include <FreeImage.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <iostream>

namespace {

constexpr int captionHeight = 26;
constexpr int gap = 6;
constexpr int captionPixels = 16;
constexpr std::uint8_t background[3] = {24, 24, 28};

}  // namespace

ContactSheet::ContactSheet(int columns, int rows, int cellSize, const std::string& fontPath)
    : columns_(columns), cellSize_(cellSize), fontPath_(fontPath) {
    // One gap more than there are cells, so the outer borders match the spacing: 4 columns of 256
    // give 4 * 262 + 6 = 1054 pixels.
    sheet_.width = columns * (cellSize + gap) + gap;
    sheet_.height = rows * (cellSize + captionHeight + gap) + gap;
    sheet_.rgb.resize(static_cast<std::size_t>(sheet_.width * sheet_.height * 3));
    for (std::size_t i = 0; i < sheet_.rgb.size(); ++i) {
        sheet_.rgb[i] = background[i % 3];
    }
}

// Cells fill row by row from the top left: with 4 columns of 256, index 5 lands in column 1, row
// 1, at left 268, top 294. The copy is not clipped, so the index must lie within the grid and the
// picture must fit its cell.
void ContactSheet::place(int index, const Picture& picture, const std::string& caption) {
    const int left = gap + (index % columns_) * (cellSize_ + gap);
    const int top = gap + (index / columns_) * (cellSize_ + captionHeight + gap);
    for (int y = 0; y < picture.height; ++y) {
        std::copy_n(&picture.rgb[static_cast<std::size_t>(y * picture.width * 3)], picture.width * 3,
                    &sheet_.rgb[static_cast<std::size_t>(((top + y) * sheet_.width + left) * 3)]);
    }
    write(caption, left + cellSize_ / 2, top + cellSize_ + captionHeight - 8);
}

void ContactSheet::write(const std::string& caption, int centreX, int baselineY) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // A font failure costs only the caption; the picture already copied stays.
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontPath_.c_str(), 0, &face) != 0) {
        std::cerr << "gallery: cannot load the caption font " << fontPath_ << '\n';
        if (library) FT_Done_FreeType(library);
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, captionPixels);
    int width = 0;
    // A first pass sums the advances, held in 1/64 pixel, so that the line can be centred before
    // anything is drawn.
    for (const char c : caption) {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0) {
            width += static_cast<int>(face->glyph->advance.x >> 6);
        }
    }
    int pen = centreX - width / 2;
    for (const char c : caption) {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = pen + face->glyph->bitmap_left + static_cast<int>(column);
                // bitmap_top counts upward from the baseline while sheet rows count downward,
                // hence the subtraction.
                const int y = baselineY - face->glyph->bitmap_top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= sheet_.width || y >= sheet_.height) {
                    continue;
                }
                const int coverage = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column];
                for (int channel = 0; channel < 3; ++channel) {
                    std::uint8_t& value = sheet_.rgb[static_cast<std::size_t>((y * sheet_.width + x) * 3 + channel)];
                    // Blends toward light grey by coverage: 0 keeps the value, 255 gives 235, and
                    // 128 over 24 gives 24 + 105 = 129.
                    value = static_cast<std::uint8_t>(value + (235 - value) * coverage / 255);
                }
            }
        }
        pen += static_cast<int>(face->glyph->advance.x >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

bool ContactSheet::save(const std::string& path) const {
    FIBITMAP* bitmap = FreeImage_Allocate(sheet_.width, sheet_.height, 24);
    if (!bitmap) {
        std::cerr << "gallery: cannot allocate the sheet\n";
        return false;
    }
    for (int y = 0; y < sheet_.height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, sheet_.height - 1 - y);  // scan line 0 is the bottom
        for (int x = 0; x < sheet_.width; ++x) {
            const std::uint8_t* pixel = &sheet_.rgb[static_cast<std::size_t>((y * sheet_.width + x) * 3)];
            // FreeImage's channel order varies by platform, so its index constants place each
            // byte.
            line[x * 3 + FI_RGBA_RED] = pixel[0];
            line[x * 3 + FI_RGBA_GREEN] = pixel[1];
            line[x * 3 + FI_RGBA_BLUE] = pixel[2];
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_DEFAULT) != 0;
    FreeImage_Unload(bitmap);
    if (!saved) {
        std::cerr << "gallery: cannot write " << path << '\n';
    }
    return saved;
}
