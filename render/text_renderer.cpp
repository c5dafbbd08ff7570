#include "render/text_renderer.h"

#include "render/shader_program.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <iostream>

namespace {

constexpr const char* fontPath = "../Fonts/arial.ttf";
constexpr FT_UInt glyphPixelHeight = 48;
constexpr int glyphCount = 128;
constexpr int floatsPerVertex = 4;
constexpr int quadVertexCount = 6;
constexpr GLsizeiptr quadBytes = sizeof(float) * floatsPerVertex * quadVertexCount;

GLuint uploadGlyphBitmap(const FT_Bitmap& bitmap)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, static_cast<GLsizei>(bitmap.width),
                 static_cast<GLsizei>(bitmap.rows), 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.buffer);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

// Without a face every glyph fails; the table stays empty and text draws nothing.
void rasteriseGlyphs(FT_Face face, std::map<char, Glyph>& glyphs)
{
    for (int code = 0; code < glyphCount; ++code) {
        if (face == nullptr || FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0) {
            std::cout << "ERROR::FREETYTPE: Failed to load Glyph" << std::endl;
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        Glyph glyph;
        glyph.texture = uploadGlyphBitmap(slot->bitmap);
        glyph.size = glm::ivec2(static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows));
        glyph.bearing = glm::ivec2(slot->bitmap_left, slot->bitmap_top);
        glyph.advance = static_cast<unsigned int>(slot->advance.x);
        glyphs.emplace(static_cast<char>(code), glyph);
    }
}

}  // namespace

TextRenderer::TextRenderer(ShaderProgram* textShader) : program(textShader) {}

TextRenderer::~TextRenderer()
{
    for (const auto& entry : glyphs) {
        if (entry.second.texture != 0) {
            glDeleteTextures(1, &entry.second.texture);
        }
    }
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
}

void TextRenderer::loadGlyphs()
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

void TextRenderer::renderText(const std::string& text, float x, float y, float scale, const glm::vec3& color)
{
    glUseProgram(program->program);
    glUniform3f(program->uniformLocation("textColor"), color.r, color.g, color.b);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);

    for (const char code : text) {
        // A code without a glyph gets an all-zero entry: an empty quad and no advance.
        const Glyph& glyph = glyphs[code];
        const float xpos = x + static_cast<float>(glyph.bearing.x) * scale;
        const float ypos = y - static_cast<float>(glyph.size.y - glyph.bearing.y) * scale;
        const float w = static_cast<float>(glyph.size.x) * scale;
        const float h = static_cast<float>(glyph.size.y) * scale;
        const float vertices[quadVertexCount][floatsPerVertex] = {
            {xpos, ypos + h, 0.0f, 0.0f},    {xpos, ypos, 0.0f, 1.0f},     {xpos + w, ypos, 1.0f, 1.0f},
            {xpos, ypos + h, 0.0f, 0.0f},    {xpos + w, ypos, 1.0f, 1.0f}, {xpos + w, ypos + h, 1.0f, 0.0f},
        };

        glBindTexture(GL_TEXTURE_2D, glyph.texture);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // A fresh store for every glyph: updating the one a queued draw still
        // reads would make the driver wait for that draw.
        glBufferData(GL_ARRAY_BUFFER, quadBytes, vertices, GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDrawArrays(GL_TRIANGLES, 0, quadVertexCount);

        // Whole pixels only: the 1/64 fraction is dropped before scaling.
        x += static_cast<float>(glyph.advance >> 6) * scale;
    }

    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void uploadTextProjection(ShaderProgram& textShader, int width, int height)
{
    const glm::mat4 projection =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
    glUseProgram(textShader.program);
    glUniformMatrix4fv(textShader.uniformLocation("projection"), 1, GL_FALSE, glm::value_ptr(projection));
}
