#include "screenshots.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include <cstdio>
#include <vector>

void saveLastFrame(const std::string& path, int width, int height)
{
    // The software rasteriser keeps the presented picture in the back buffer
    // after the swap, so it is read from there.
    std::vector<BYTE> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, pixels.data());
    // Both GL and FreeImage keep the bottom row first.
    FIBITMAP* image = FreeImage_ConvertFromRawBits(pixels.data(), width, height, width * 3, 24, FI_RGBA_RED_MASK,
                                                   FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    if (image == nullptr || !FreeImage_Save(FIF_PNG, image, path.c_str(), 0)) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
    }
    if (image != nullptr) {
        FreeImage_Unload(image);
    }
}
