#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ShaderProgram;
struct LoadedFont;

struct Glyph {
    GLuint texture = 0;
    glm::ivec2 size{0};     // bitmap width and rows
    glm::ivec2 bearing{0};  // bitmap left and top, from the pen on the baseline
    unsigned int advance = 0;  // 1/64 pixel
    // Where the bitmap lies in `texture`: its top-left and bottom-right
    // corners as texture coordinates. The font's glyphs share one texture;
    // a glyph with a texture of its own covers all of it.
    glm::vec2 topLeft{0.0f, 0.0f};
    glm::vec2 bottomRight{1.0f, 1.0f};
};

// Draws strings in window pixels (origin lower left) from the glyphs of
// "../Fonts/arial.ttf". Owns its quad buffers and the textures of glyphs set
// by hand; the font's glyphs, read once, share one texture with every other
// renderer of the same font file while any of them lives.
class TextRenderer {
public:
    explicit TextRenderer(ShaderProgram* textShader);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The font's glyphs, from a renderer that still lives if there is one,
    // else read from the file; failures are reported on standard output.
    void loadGlyphs();
    // One buffer upload for the whole string and one draw for each run of
    // glyphs that share a texture: one draw for any string of the font.
    void renderText(std::string_view text, float x, float y, float scale, const glm::vec3& color);
    // A solid rectangle in window pixels, `opacity` of `color` over what is
    // drawn: one draw of the text program through a one-texel texture of its
    // own, made at the first shade a renderer draws. It covers the whole
    // scene and leaves the depth buffer as it was; depth testing stays on.
    void renderShade(float x, float y, float width, float height, const glm::vec3& color, float opacity);

    std::map<char, Glyph> glyphs;
    GLuint vao = 0;
    GLuint vbo = 0;
    ShaderProgram* program = nullptr;

private:
    void rasteriseFont();
    void makeQuadBuffer();

    std::shared_ptr<const LoadedFont> font;
    GLuint shadeTexture = 0;
    GLubyte shadeCoverage = 0;
    // Kept between strings, so that drawing allocates nothing.
    std::vector<float> vertices;
    std::vector<std::pair<GLuint, GLint>> textureRuns;  // texture, first vertex
};

// Adds a reference to the font's glyphs while some renderer uses them, so
// that they outlive it: a restart frees the previous game before it builds
// the next one, which takes the glyphs over.
void holdLiveGlyphs(std::vector<std::shared_ptr<const void>>& held);

// Makes the text program current and gives it the orthographic "projection"
// that maps window pixels (origin lower left, y up) to the screen.
void uploadTextProjection(ShaderProgram& textShader, int width, int height);
