#include "render/texture.h"

#include "app/console.h"

#include <FreeImage.h>

#include <cstdlib>
#include <iostream>

int textureSamplingQuality = 1;
int mipMappingQuality = 1;

namespace {

[[noreturn]] void failImage()
{
    std::cout << "Error loading Image" << std::endl;
    consolePause();
    std::exit(-1);
}

// The format comes from the file's contents, so a JPEG saved under a ".png"
// name still loads.
FIBITMAP* loadAs32Bits(const char* path)
{
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path, 0);
    if (format == FIF_UNKNOWN) {
        return nullptr;
    }
    FIBITMAP* loaded = FreeImage_Load(format, path, 0);
    if (loaded == nullptr) {
        return nullptr;
    }
    FIBITMAP* converted = FreeImage_ConvertTo32Bits(loaded);
    FreeImage_Unload(loaded);
    return converted;
}

}  // namespace

Texture::Texture(const char* path, float transparencyValue) : transparency(transparencyValue)
{
    FreeImage_Initialise(TRUE);
    glGenTextures(1, &id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    FIBITMAP* image = loadAs32Bits(path);
    BYTE* bits = image != nullptr ? FreeImage_GetBits(image) : nullptr;
    const unsigned int width = image != nullptr ? FreeImage_GetWidth(image) : 0;
    const unsigned int height = image != nullptr ? FreeImage_GetHeight(image) : 0;
    if (bits == nullptr || width == 0 || height == 0) {
        if (image != nullptr) {
            FreeImage_Unload(image);
        }
        failImage();
    }
    // FreeImage stores the bottom row first, which puts the picture's
    // lower-left corner at texture coordinate (0, 0). GL_RGB drops the alpha.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, bits);
    glGenerateMipmap(GL_TEXTURE_2D);
    FreeImage_Unload(image);
}

Texture::~Texture() { glDeleteTextures(1, &id); }

void applySamplingQuality(int textureMode, int mipMapMode)
{
    static constexpr GLint minFilters[2][3] = {
        {GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR},
        {GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR},
    };
    static constexpr GLint magFilters[2] = {GL_NEAREST, GL_LINEAR};
    if (textureMode < 0 || textureMode > 1 || mipMapMode < 0 || mipMapMode > 2) {
        return;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilters[textureMode][mipMapMode]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilters[textureMode]);
}
