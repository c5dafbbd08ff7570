/*
 * Moves RGB pictures between the GL window, memory and PNG files. Reading fills a Picture from the
 * framebuffer; saving and loading copy pixel by pixel between a Picture and a FreeImage bitmap,
 * with the FI_RGBA constants picking the byte for a channel. Since window, Picture and bitmap
 * share one row order, no step turns the picture over.
 */
#include "support/window_png.h"

#include <FreeImage.h>
#include <GL/glew.h>

// FreeImage keeps its rows bottom first, as GL does, and its 24-bit pixels
// in blue, green, red order on this little-endian machine.

Picture readWindowPicture(int width, int height)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // GL pads rows to four bytes by default. At width 5 a row has 15 bytes, so padding to 16 would
    // shift the later rows and run past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
    return picture;
}

bool savePng(const Picture& picture, const std::string& path)
{
    FIBITMAP* image = FreeImage_Allocate(picture.width, picture.height, 24);
    if (image == nullptr) {
        return false;
    }
    for (int y = 0; y < picture.height; ++y) {
        BYTE* row = FreeImage_GetScanLine(image, y);
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* from = picture.pixel(x, y);
            row[x * 3 + FI_RGBA_RED] = from[0];
            row[x * 3 + FI_RGBA_GREEN] = from[1];
            row[x * 3 + FI_RGBA_BLUE] = from[2];
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, image, path.c_str(), PNG_DEFAULT) != FALSE;
    // The bitmap is released whether or not the save worked, so the result is kept first.
    FreeImage_Unload(image);
    return saved;
}

std::optional<Picture> loadPng(const std::string& path)
{
    FIBITMAP* loaded = FreeImage_Load(FIF_PNG, path.c_str(), PNG_DEFAULT);
    if (loaded == nullptr) {
        return std::nullopt;
    }
    // The conversion makes a new bitmap, so the loaded one is unloaded at once, even if converting
    // failed. From here a pixel has three bytes, whatever depth the file had.
    FIBITMAP* image = FreeImage_ConvertTo24Bits(loaded);
    FreeImage_Unload(loaded);
    if (image == nullptr) {
        return std::nullopt;
    }
    Picture picture;
    picture.width = static_cast<int>(FreeImage_GetWidth(image));
    picture.height = static_cast<int>(FreeImage_GetHeight(image));
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
    for (int y = 0; y < picture.height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(image, y);
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* to = picture.pixel(x, y);
            to[0] = row[x * 3 + FI_RGBA_RED];
            to[1] = row[x * 3 + FI_RGBA_GREEN];
            to[2] = row[x * 3 + FI_RGBA_BLUE];
        }
    }
    FreeImage_Unload(image);
    return picture;
}

bool saveWindowPng(const std::string& path, int width, int height)
{
    return savePng(readWindowPicture(width, height), path);
}
