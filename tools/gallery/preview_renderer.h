#pragma once

#include "gallery_items.h"

#include <GL/glew.h>

#include <cstdint>
#include <vector>

// An RGB picture, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// Draws gallery items into an off-screen framebuffer with a plain directional
// light, loading every model and texture through the game's own code. Needs a
// current OpenGL 3.3 context.
class PreviewRenderer {
public:
    explicit PreviewRenderer(int size);
    ~PreviewRenderer();
    PreviewRenderer(const PreviewRenderer&) = delete;
    PreviewRenderer& operator=(const PreviewRenderer&) = delete;

    // Renders at twice the size and averages down, which smooths the edges.
    Picture render(const GalleryItem& item);

private:
    int size_;
    GLuint program_ = 0;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
};
