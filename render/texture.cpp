#include "render/texture.h"

#include "app/console.h"
#include "render/mipmap_chain.h"
#include "scene/file_stamp.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

int textureSamplingQuality = 1;
int mipMappingQuality = 1;

// One uploaded, mipmapped GL texture; deleted when its last user goes.
struct GlTextureName {
    GLuint id = 0;
    // The sampling modes its filters were last set for by the scene pass;
    // -1 until then.
    mutable int textureMode = -1;
    mutable int mipMapMode = -1;

    GlTextureName() = default;
    ~GlTextureName() { glDeleteTextures(1, &id); }
    GlTextureName(const GlTextureName&) = delete;
    GlTextureName& operator=(const GlTextureName&) = delete;
};

namespace {

[[noreturn]] void failImage()
{
    std::cout << "Error loading Image" << std::endl;
    consolePause();
    std::exit(-1);
}

// 32-bit pixels in FreeImage's layout: B, G, R, A, bottom row first.
struct DecodedImage {
    FileStamp stamp;
    unsigned int width = 0;
    unsigned int height = 0;
    std::vector<BYTE> pixels;
    std::vector<MipLevel> smallerLevels;  // level 1 down to 1 x 1
};

// The format comes from the file's contents, so a JPEG saved under a ".png"
// name still loads. False for anything that is no readable picture.
bool decode(const char* path, DecodedImage& image)
{
    FreeImage_Initialise(TRUE);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path, 0);
    if (format == FIF_UNKNOWN) {
        return false;
    }
    FIBITMAP* loaded = FreeImage_Load(format, path, 0);
    if (loaded == nullptr) {
        return false;
    }
    FIBITMAP* converted = FreeImage_ConvertTo32Bits(loaded);
    FreeImage_Unload(loaded);
    if (converted == nullptr) {
        return false;
    }
    const BYTE* bits = FreeImage_GetBits(converted);
    image.width = FreeImage_GetWidth(converted);
    image.height = FreeImage_GetHeight(converted);
    const unsigned int pitch = FreeImage_GetPitch(converted);
    const bool ok = bits != nullptr && image.width > 0 && image.height > 0;
    if (ok) {
        // Rows of 32-bit pixels are never padded, but copy row by row all the same.
        const std::size_t rowBytes = 4u * image.width;
        image.pixels.resize(rowBytes * image.height);
        for (unsigned int row = 0; row < image.height; ++row) {
            const BYTE* from = bits + static_cast<std::size_t>(row) * pitch;
            std::copy(from, from + rowBytes, image.pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes));
        }
    }
    FreeImage_Unload(converted);
    return ok;
}

// Decoded pictures stay for the whole run: a handful of files, each decoded once.
std::map<std::string, DecodedImage> decodedImages;

// The decoded picture of an unchanged file, else the file decoded anew;
// nullptr when it is no readable picture.
const DecodedImage* findOrDecode(const char* path)
{
    FileStamp stamp;
    if (!readFileStamp(path, stamp)) {
        return nullptr;
    }
    const auto found = decodedImages.find(path);
    if (found != decodedImages.end() && found->second.stamp == stamp) {
        return &found->second;
    }
    DecodedImage image;
    image.stamp = stamp;
    if (!decode(path, image)) {
        return nullptr;
    }
    image.smallerLevels = buildMipChain(image.width, image.height, image.pixels);
    DecodedImage& kept = decodedImages[path];
    kept = std::move(image);
    return &kept;
}

std::shared_ptr<const GlTextureName> upload(const DecodedImage& image)
{
    auto name = std::make_shared<GlTextureName>();
    glGenTextures(1, &name->id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name->id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // FreeImage stores the bottom row first, which puts the picture's
    // lower-left corner at texture coordinate (0, 0). GL_RGB drops the alpha.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
                 GL_BGRA, GL_UNSIGNED_BYTE, image.pixels.data());
    // The full chain, made once per picture on the CPU (see buildMipChain).
    GLint level = 1;
    for (const MipLevel& smaller : image.smallerLevels) {
        glTexImage2D(GL_TEXTURE_2D, level++, GL_RGB, static_cast<GLsizei>(smaller.width),
                     static_cast<GLsizei>(smaller.height), 0, GL_BGRA, GL_UNSIGNED_BYTE, smaller.pixels.data());
    }
    return name;
}

struct Uploaded {
    FileStamp stamp;
    std::weak_ptr<const GlTextureName> name;
};

std::map<std::string, Uploaded>& uploadedTextures()
{
    static std::map<std::string, Uploaded> uploads;
    return uploads;
}

// The GL texture of an image while anyone uses it; made again from the
// decoded picture once everyone has let go of it.
std::shared_ptr<const GlTextureName> sharedTexture(const char* path)
{
    std::map<std::string, Uploaded>& uploads = uploadedTextures();
    const DecodedImage* decoded = findOrDecode(path);
    if (decoded == nullptr) {
        failImage();
    }
    const DecodedImage& image = *decoded;
    Uploaded& entry = uploads[path];
    std::shared_ptr<const GlTextureName> name = entry.name.lock();
    if (!name || entry.stamp != image.stamp) {
        name = upload(image);
        entry = Uploaded{image.stamp, name};
    }
    return name;
}

}  // namespace

Texture::Texture(const char* path, float transparencyValue) : transparency(transparencyValue)
{
    shared = sharedTexture(path);
    id = shared->id;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
}

Texture::~Texture() = default;

void decodePictureAhead(const char* path) { findOrDecode(path); }

void holdLiveTextures(std::vector<std::shared_ptr<const void>>& held)
{
    for (const auto& [path, uploaded] : uploadedTextures()) {
        if (std::shared_ptr<const GlTextureName> name = uploaded.name.lock()) {
            held.push_back(std::move(name));
        }
    }
}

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

void applySamplingQuality(const Texture& texture, int textureMode, int mipMapMode)
{
    const GlTextureName& name = *texture.shared;
    if (name.textureMode == textureMode && name.mipMapMode == mipMapMode) {
        return;
    }
    applySamplingQuality(textureMode, mipMapMode);
    name.textureMode = textureMode;
    name.mipMapMode = mipMapMode;
}
