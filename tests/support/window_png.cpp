#include "support/window_png.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include <vector>

bool saveWindowPng(const std::string& path, int width, int height)
{
    // GL rows come bottom first, as FreeImage stores them; BGRA matches its
    // little-endian pixel layout.
    std::vector<BYTE> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    FIBITMAP* image = FreeImage_ConvertFromRawBits(pixels.data(), width, height, width * 4, 32, FI_RGBA_RED_MASK,
                                                   FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    if (image == nullptr) {
        return false;
    }
    FIBITMAP* opaque = FreeImage_ConvertTo24Bits(image);
    FreeImage_Unload(image);
    const bool saved = opaque != nullptr && FreeImage_Save(FIF_PNG, opaque, path.c_str(), PNG_DEFAULT) != FALSE;
    if (opaque != nullptr) {
        FreeImage_Unload(opaque);
    }
    return saved;
}
