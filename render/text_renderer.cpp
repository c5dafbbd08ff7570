#include "render/text_renderer.h"

#include "render/glyph_atlas.h"
#include "render/shader_program.h"
#include "scene/file_stamp.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <iostream>
#include <set>
#include <utility>

namespace {

constexpr const char* fontPath = "../Fonts/arial.ttf";
constexpr FT_UInt glyphPixelHeight = 48;
constexpr int glyphCount = 128;
constexpr int floatsPerVertex = 4;
constexpr int quadVertexCount = 6;
constexpr GLsizeiptr quadBytes = sizeof(float) * floatsPerVertex * quadVertexCount;

GlyphBitmap copyBitmap(const FT_Bitmap& bitmap)
{
    GlyphBitmap copy;
    copy.width = static_cast<int>(bitmap.width);
    copy.rows = static_cast<int>(bitmap.rows);
    copy.pixels.resize(static_cast<std::size_t>(copy.width) * static_cast<std::size_t>(copy.rows));
    // FreeType may pad its rows; a negative pitch would mean bottom row first.
    for (int row = 0; row < copy.rows; ++row) {
        const int from = bitmap.pitch >= 0 ? row : copy.rows - 1 - row;
        std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(from) * std::abs(bitmap.pitch), copy.width,
                    copy.pixels.begin() + static_cast<std::ptrdiff_t>(row) * copy.width);
    }
    return copy;
}

GLuint uploadAtlas(const GlyphAtlas& atlas)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

// Without a face every glyph fails; the table stays empty and text draws nothing.
void rasteriseGlyphs(FT_Face face, std::map<char, Glyph>& glyphs)
{
    std::vector<GlyphBitmap> bitmaps;
    std::vector<char> codes;
    for (int code = 0; code < glyphCount; ++code) {
        if (face == nullptr || FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0) {
            std::cout << "ERROR::FREETYTPE: Failed to load Glyph" << std::endl;
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        Glyph glyph;
        glyph.size = glm::ivec2(static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows));
        glyph.bearing = glm::ivec2(slot->bitmap_left, slot->bitmap_top);
        glyph.advance = static_cast<unsigned int>(slot->advance.x);
        glyphs.emplace(static_cast<char>(code), glyph);
        bitmaps.push_back(copyBitmap(slot->bitmap));
        codes.push_back(static_cast<char>(code));
    }
    if (bitmaps.empty()) {
        return;
    }
    const GlyphAtlas atlas = packGlyphAtlas(bitmaps);
    const GLuint texture = uploadAtlas(atlas);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        Glyph& glyph = glyphs[codes[i]];
        glyph.texture = texture;
        glyph.topLeft = atlas.topLeft[i];
        glyph.bottomRight = atlas.bottomRight[i];
    }
}

// Appends the two triangles of one glyph: (x, y) in window pixels, then the
// texture coordinate, t growing from the bitmap's top row down.
void appendQuad(std::vector<float>& vertices, const Glyph& glyph, float xpos, float ypos, float w, float h)
{
    const glm::vec2 a = glyph.topLeft;
    const glm::vec2 b = glyph.bottomRight;
    const float quad[quadVertexCount][floatsPerVertex] = {
        {xpos, ypos + h, a.x, a.y},    {xpos, ypos, a.x, b.y},     {xpos + w, ypos, b.x, b.y},
        {xpos, ypos + h, a.x, a.y},    {xpos + w, ypos, b.x, b.y}, {xpos + w, ypos + h, b.x, a.y},
    };
    vertices.insert(vertices.end(), &quad[0][0], &quad[0][0] + quadVertexCount * floatsPerVertex);
}

// Which font file, as it stood when it was read.
struct FontFile {
    std::string path;
    FileStamp stamp;

    bool operator==(const FontFile& other) const { return path == other.path && stamp == other.stamp; }
};

bool readFontFile(FontFile& file)
{
    std::error_code error;
    file.path = std::filesystem::canonical(fontPath, error).string();
    return !error && readFileStamp(fontPath, file.stamp);
}

}  // namespace

// The glyphs of a font read whole, and their texture, shared by every
// renderer that loads the same unchanged file while any of them lives.
struct LoadedFont {
    FontFile file;
    std::map<char, Glyph> glyphs;
    GLuint texture = 0;

    LoadedFont() = default;
    ~LoadedFont() { glDeleteTextures(1, &texture); }
    LoadedFont(const LoadedFont&) = delete;
    LoadedFont& operator=(const LoadedFont&) = delete;
};

namespace {

std::weak_ptr<const LoadedFont> liveFont;

}  // namespace

TextRenderer::TextRenderer(ShaderProgram* textShader) : program(textShader) {}

TextRenderer::~TextRenderer()
{
    // The font's glyphs share one texture, which goes with the last renderer
    // that uses it; a glyph set by hand may bring its own.
    const GLuint fontTexture = font ? font->texture : 0;
    std::set<GLuint> textures;
    for (const auto& entry : glyphs) {
        if (entry.second.texture != 0 && entry.second.texture != fontTexture) {
            textures.insert(entry.second.texture);
        }
    }
    for (const GLuint texture : textures) {
        glDeleteTextures(1, &texture);
    }
    glDeleteTextures(1, &shadeTexture);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
}

void TextRenderer::loadGlyphs()
{
    FontFile file;
    const bool fontFound = readFontFile(file);
    font = liveFont.lock();
    if (fontFound && font && font->file == file) {
        glyphs = font->glyphs;
    } else {
        font.reset();
        rasteriseFont();
        // Only a font read without a failure is shared: a failed glyph is
        // reported by every renderer that tries it.
        if (fontFound && glyphs.size() == static_cast<std::size_t>(glyphCount)) {
            auto loaded = std::make_shared<LoadedFont>();
            loaded->file = file;
            loaded->glyphs = glyphs;
            loaded->texture = glyphs.begin()->second.texture;
            font = loaded;
            liveFont = font;
        }
    }
    makeQuadBuffer();
}

void TextRenderer::rasteriseFont()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::cout << "ERROR::FREETYPE: Could not init FreeType Library" << std::endl;
        library = nullptr;
    }
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, fontPath, 0, &face) != 0) {
        std::cout << "ERROR::FREETYPE: Failed to load font" << std::endl;
        face = nullptr;
    }
    if (face != nullptr) {
        FT_Set_Pixel_Sizes(face, 0, glyphPixelHeight);
    }

    // Glyph rows are tightly packed bytes. Left at 1 afterwards: the game's other
    // uploads are 32-bit rows, which read the same with any alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    rasteriseGlyphs(face, glyphs);
    glBindTexture(GL_TEXTURE_2D, 0);

    if (face != nullptr) {
        FT_Done_Face(face);
    }
    if (library != nullptr) {
        FT_Done_FreeType(library);
    }
}

void TextRenderer::makeQuadBuffer()
{
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, quadBytes, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, floatsPerVertex, GL_FLOAT, GL_FALSE, floatsPerVertex * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void TextRenderer::renderText(std::string_view text, float x, float y, float scale, const glm::vec3& color)
{
    glUseProgram(program->program);
    glUniform3f(program->uniformLocation("textColor"), color.r, color.g, color.b);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);

    // The glyphs' quads one after the other, and where each texture's run of them begins.
    vertices.clear();
    textureRuns.clear();
    for (const char code : text) {
        // A code without a glyph gets an all-zero entry: an empty quad and no advance.
        const Glyph& glyph = glyphs[code];
        const float xpos = x + static_cast<float>(glyph.bearing.x) * scale;
        const float ypos = y - static_cast<float>(glyph.size.y - glyph.bearing.y) * scale;
        const float w = static_cast<float>(glyph.size.x) * scale;
        const float h = static_cast<float>(glyph.size.y) * scale;
        // An empty quad shows nothing, whatever texture it would read.
        const bool empty = glyph.size.x == 0 || glyph.size.y == 0;
        if (textureRuns.empty() || (!empty && textureRuns.back().first != glyph.texture)) {
            textureRuns.emplace_back(glyph.texture, static_cast<GLint>(vertices.size() / floatsPerVertex));
        }
        appendQuad(vertices, glyph, xpos, ypos, w, h);
        // Whole pixels only: the 1/64 fraction is dropped before scaling.
        x += static_cast<float>(glyph.advance >> 6) * scale;
    }

    if (!vertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // A fresh store for every string: updating the one a queued draw
        // still reads would make the driver wait for that draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                     GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        const auto vertexCount = static_cast<GLint>(vertices.size() / floatsPerVertex);
        for (std::size_t i = 0; i < textureRuns.size(); ++i) {
            const GLint first = textureRuns[i].second;
            const GLint end = i + 1 < textureRuns.size() ? textureRuns[i + 1].second : vertexCount;
            glBindTexture(GL_TEXTURE_2D, textureRuns[i].first);
            glDrawArrays(GL_TRIANGLES, first, end - first);
        }
    }

    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void TextRenderer::renderShade(float x, float y, float width, float height, const glm::vec3& color, float opacity)
{
    const auto coverage = static_cast<GLubyte>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    glActiveTexture(GL_TEXTURE0);
    if (shadeTexture == 0) {
        glGenTextures(1, &shadeTexture);
        glBindTexture(GL_TEXTURE_2D, shadeTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &coverage);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        shadeCoverage = coverage;
    } else {
        glBindTexture(GL_TEXTURE_2D, shadeTexture);
        if (coverage != shadeCoverage) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RED, GL_UNSIGNED_BYTE, &coverage);
            shadeCoverage = coverage;
        }
    }
    glUseProgram(program->program);
    glUniform3f(program->uniformLocation("textColor"), color.r, color.g, color.b);
    glBindVertexArray(vao);
    const float quad[quadVertexCount][floatsPerVertex] = {
        {x, y + height, 0.5f, 0.5f},         {x, y, 0.5f, 0.5f}, {x + width, y, 0.5f, 0.5f},
        {x, y + height, 0.5f, 0.5f},         {x + width, y, 0.5f, 0.5f}, {x + width, y + height, 0.5f, 0.5f},
    };
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, quadBytes, quad, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Over the whole scene, and leaving no depth behind that would hide the
    // text drawn on it.
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLES, 0, quadVertexCount);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void holdLiveGlyphs(std::vector<std::shared_ptr<const void>>& held)
{
    if (std::shared_ptr<const LoadedFont> font = liveFont.lock()) {
        held.push_back(std::move(font));
    }
}

void uploadTextProjection(ShaderProgram& textShader, int width, int height)
{
    const glm::mat4 projection =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
    glUseProgram(textShader.program);
    glUniformMatrix4fv(textShader.uniformLocation("projection"), 1, GL_FALSE, glm::value_ptr(projection));
}
