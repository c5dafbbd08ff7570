/*
 * Loads the icon in each listed size and hands the ones that loaded to GLFW in a single call.
 * setWindowIcon fills one IconPicture per file through loadIconPicture, then builds GLFWimage
 * records that only point into those pixel buffers, so the pictures have to stay alive and
 * unchanged until glfwSetWindowIcon returns. GLFW copies the pixels, so both vectors may go
 * afterwards. The window must exist before the call.
 */
#include "desktop/window_icon.h"

#include "app/entry.h"

#include <FreeImage.h>
#include <GLFW/glfw3.h>

#include <cstdio>

bool loadIconPicture(const std::string& path, IconPicture& picture)
{
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) {
        return false;
    }
    FIBITMAP* loaded = FreeImage_Load(format, path.c_str(), 0);
    // The conversion returns a new bitmap, so the loaded one is released separately, also when the
    // conversion gives null.
    FIBITMAP* converted = loaded ? FreeImage_ConvertTo32Bits(loaded) : nullptr;
    if (loaded) {
        FreeImage_Unload(loaded);
    }
    if (!converted) {
        return false;
    }
    picture.width = static_cast<int>(FreeImage_GetWidth(converted));
    picture.height = static_cast<int>(FreeImage_GetHeight(converted));
    // Four bytes per pixel: a 16x16 picture takes 1024.
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
    // FreeImage keeps the bottom row first and each pixel as B, G, R, A.
    std::size_t out = 0;
    for (int row = picture.height - 1; row >= 0; --row) {
        const BYTE* pixel = FreeImage_GetScanLine(converted, row);
        for (int x = 0; x < picture.width; ++x, pixel += 4) {
            picture.pixels[out++] = pixel[FI_RGBA_RED];
            picture.pixels[out++] = pixel[FI_RGBA_GREEN];
            picture.pixels[out++] = pixel[FI_RGBA_BLUE];
            picture.pixels[out++] = pixel[FI_RGBA_ALPHA];
        }
    }
    FreeImage_Unload(converted);
    return picture.width > 0 && picture.height > 0;
}

void setWindowIcon()
{
    std::vector<IconPicture> pictures;
    for (const int size : windowIconSizes) {
        char path[128];
        std::snprintf(path, sizeof path, windowIconPattern, size, size);
        IconPicture picture;
        if (loadIconPicture(path, picture)) {
            pictures.push_back(std::move(picture));
        }
    }
    if (pictures.empty()) {
        return;
    }
    std::vector<GLFWimage> images;
    for (IconPicture& picture : pictures) {
        images.push_back(GLFWimage{picture.width, picture.height, picture.pixels.data()});
    }
    glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
}
