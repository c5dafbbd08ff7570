#pragma once

#include <GL/glew.h>

#include <memory>
#include <vector>

// Sampling options, switched with F4 and F5 and applied before every draw.
extern int textureSamplingQuality;  // 0 nearest neighbour, 1 bilinear
extern int mipMappingQuality;       // 0 off, 1 nearest level, 2 linear between levels

struct GlTextureName;

// A mipmapped colour texture and the transparency its models are drawn with.
// An image that cannot be loaded ends the process with status -1.
//
// Every record has a transparency of its own, but records made from the same
// image share one GL texture: each image file is decoded once per process and
// uploaded once for as long as any record uses it. The GL texture goes with
// the last record that uses it.
struct Texture {
    GLuint id = 0;
    float transparency = 1.0f;

    // Leaves the texture bound on unit 0, which is the active unit afterwards.
    Texture(const char* path, float transparencyValue);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

private:
    friend void applySamplingQuality(const Texture& texture, int textureMode, int mipMapMode);
    std::shared_ptr<const GlTextureName> shared;
};

// Decodes the picture (with its mipmaps) into the cache the records are made
// from, ahead of its use and without a GL context: a record made from it
// later only uploads it. A file that is no readable picture is left for the
// record to report.
void decodePictureAhead(const char* path);

// Adds a reference to every GL texture some record uses now, so that they
// outlive those records: a restart frees the previous game before it builds
// the next one, which takes the textures over.
void holdLiveTextures(std::vector<std::shared_ptr<const void>>& held);

// Sets the filters of the texture bound to GL_TEXTURE_2D on the active unit.
// A mode outside its range changes nothing.
void applySamplingQuality(int textureMode, int mipMapMode);
// The same for `texture`, bound on the active unit, but only when its filters
// were last set for other modes: they change with F4 and F5 alone, and the
// scene pass would otherwise set them for every model of every frame.
void applySamplingQuality(const Texture& texture, int textureMode, int mipMapMode);
