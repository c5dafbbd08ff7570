#pragma once

#include <GL/glew.h>

// Sampling options, switched with F4 and F5 and applied before every draw.
extern int textureSamplingQuality;  // 0 nearest neighbour, 1 bilinear
extern int mipMappingQuality;       // 0 off, 1 nearest level, 2 linear between levels

// A mipmapped colour texture and the transparency its models are drawn with.
// An image that cannot be loaded ends the process with status -1.
struct Texture {
    GLuint id = 0;
    float transparency = 1.0f;

    Texture(const char* path, float transparencyValue);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
};

// Sets the filters of the texture bound to GL_TEXTURE_2D on the active unit.
// A mode outside its range changes nothing.
void applySamplingQuality(int textureMode, int mipMapMode);
