/*
 * Holds the pixels of a picture in memory and writes them out through FreeImage. Painting works on
 * float colours, which may leave [0, 1] until saving, where they are clamped and turned into
 * bytes. The public save functions differ only in format and in whether coverage is passed along;
 * they build a temporary bitmap and hand it to one shared writer, which reports failures.
 */
#include "image.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>

namespace assetgen {

namespace {

constexpr int jpegQuality = 92;

// The % operator keeps the sign of the value, so -1 % 8 is -1 and needs the period added to become
// 7. The period must be above zero.
int wrap(int value, int period) {
    const int rest = value % period;
    return rest < 0 ? rest + period : rest;
}

// Clamping comes first, as a colour of 1.2 would otherwise give 306 and wrap round in a byte.
// Rounding sends 0.5 to 128.
BYTE toByte(float value) {
    return static_cast<BYTE>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// A 24-bit picture, or a 32-bit one when a coverage per pixel comes with it.
Bitmap toBitmap(const Image& image, const std::vector<float>* alpha = nullptr) {
    const int channels = alpha ? 4 : 3;
    Bitmap bitmap(FreeImage_Allocate(image.width(), image.height(), channels * 8));
    // An empty bitmap is passed on, so that the writer reports it like a failed save.
    if (!bitmap) {
        return bitmap;
    }
    for (int y = 0; y < image.height(); ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), y);  // scan line 0 is the bottom row
        for (int x = 0; x < image.width(); ++x) {
            BYTE* pixel = row + x * channels;
            const glm::vec3& colour = image.at(x, y);
            pixel[FI_RGBA_RED] = toByte(colour.r);
            pixel[FI_RGBA_GREEN] = toByte(colour.g);
            pixel[FI_RGBA_BLUE] = toByte(colour.b);
            if (alpha) {
                // Coverage is read by plain index, without wrapping, so the vector needs one entry
                // per pixel in the same row order.
                pixel[FI_RGBA_ALPHA] = toByte((*alpha)[static_cast<std::size_t>(y * image.width() + x)]);
            }
        }
    }
    return bitmap;
}

// For JPEG the flags carry the quality, for PNG the default options.
bool save(const Bitmap& bitmap, const std::string& path, FREE_IMAGE_FORMAT format, int flags) {
    if (!bitmap || !FreeImage_Save(format, bitmap.get(), path.c_str(), flags)) {
        std::cerr << "assetgen: cannot write " << path << '\n';
        return false;
    }
    return true;
}

}  // namespace

Image::Image(int width, int height, const glm::vec3& fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill) {}

glm::vec3& Image::at(int x, int y) {
    return pixels_[static_cast<std::size_t>(wrap(y, height_) * width_ + wrap(x, width_))];
}

const glm::vec3& Image::at(int x, int y) const {
    return pixels_[static_cast<std::size_t>(wrap(y, height_) * width_ + wrap(x, width_))];
}

void Image::fill(const std::function<glm::vec3(const glm::vec2& uv)>& shade) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Half a pixel is added to sample at pixel centres: with a width of 4, u takes 0.125,
            // 0.375, 0.625 and 0.875, evenly spaced across the picture's edge when it repeats.
            const glm::vec2 uv((static_cast<float>(x) + 0.5f) / static_cast<float>(width_),
                               (static_cast<float>(y) + 0.5f) / static_cast<float>(height_));
            at(x, y) = shade(uv);
        }
    }
}

// A shape drawn over one edge comes back in at the opposite one, because the pixel is looked up
// with wrapping. Coverage above 1 counts as full and below 0 as none.
void Image::blend(int x, int y, const glm::vec3& colour, float coverage) {
    glm::vec3& pixel = at(x, y);
    pixel = glm::mix(pixel, colour, std::clamp(coverage, 0.0f, 1.0f));
}

bool saveJpeg(const Image& image, const std::string& path) {
    return save(toBitmap(image), path, FIF_JPEG, jpegQuality);
}

bool savePng(const Image& image, const std::string& path) {
    return save(toBitmap(image), path, FIF_PNG, PNG_DEFAULT);
}

bool savePng(const TranslucentImage& image, const std::string& path) {
    return save(toBitmap(image.colour, &image.alpha), path, FIF_PNG, PNG_DEFAULT);
}

}  // namespace assetgen
