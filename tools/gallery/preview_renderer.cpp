/*
 * Turns a gallery item into a square picture: its parts are loaded onto the GPU, framed by one
 * camera, drawn off screen at a multiple of the final size, read back and averaged down. The
 * constructor builds the shader program and the framebuffer once, and each render call reuses
 * them, while models and textures live only for the call that loads them. Bounds gathered during
 * loading decide the camera, so loading has to finish before the first draw. A current OpenGL
 * context is needed from construction through destruction.
 */
#include "preview_renderer.h"

#include "render/texture.h"
#include "scene/model_import.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <iostream>
#include <limits>
#include <memory>

namespace {

// Samples along each side of a final pixel. The framebuffer, viewport, readback and averaging all
// use it and must agree; at 2, a 256 pixel picture is drawn at 512 by 512 and each pixel averages
// four samples.
constexpr int supersample = 2;

// The locations 0, 1 and 2 are the ones load() fills with positions, texture coordinates and
// normals; change both together.
const char* const vertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec3 normal;
uniform mat4 viewProjection;
uniform vec3 offset;
out vec2 vUv;
out vec3 vNormal;
void main() {
    vUv = uv;
    vNormal = normal;
    gl_Position = viewProjection * vec4(position + offset, 1.0);
}
)";

// A key light from above and behind the viewer, a weaker fill from the other
// side, and some ambient; faces seen from behind are lit as their front.
const char* const fragmentSource = R"(#version 330 core
in vec2 vUv;
in vec3 vNormal;
uniform sampler2D picture;
uniform vec3 keyDirection;
uniform vec3 fillDirection;
out vec4 colour;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float light = 0.35 + 0.8 * max(dot(n, keyDirection), 0.0) + 0.25 * max(dot(n, fillDirection), 0.0);
    colour = vec4(texture(picture, vUv).rgb * light, 1.0);
}
)";

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::cerr << "gallery: shader does not compile: " << log << '\n';
    }
    return shader;
}

// Deleting an attached shader only marks it, so both stay alive until the program itself is
// deleted and need no further tracking.
GLuint link(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint v = compile(GL_VERTEX_SHADER, vertex);
    const GLuint f = compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
    return program;
}

// One model on the GPU, with the texture the game would give it.
struct LoadedPart {
    GLuint vao = 0;
    GLuint buffers[3] = {0, 0, 0};
    GLsizei count = 0;
    std::unique_ptr<Texture> texture;
    glm::vec3 offset{0.0f};
    // Starting inside out lets the first vertex replace both corners. A part without vertices
    // keeps these values and leaves the item's merged bounds unchanged.
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    LoadedPart() = default;
    // The destructor deletes the GL names, so a copy would delete the same buffers and vertex
    // array twice.
    LoadedPart(const LoadedPart&) = delete;
    LoadedPart& operator=(const LoadedPart&) = delete;
    ~LoadedPart() {
        glDeleteBuffers(3, buffers);
        glDeleteVertexArrays(1, &vao);
    }
};

// Records the buffer in whichever vertex array is bound, so the caller binds that first. Stride 0
// means tightly packed, which fits vectors of plain floats whose component count equals the one
// passed in.
template <typename T>
void upload(GLuint buffer, GLuint location, GLint components, const std::vector<T>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

// Builds one part ready to draw. The vertices are later drawn in stored order, three to a
// triangle, so the count is that of positions. The bounds include the part's offset, matching what
// the vertex shader adds, so the camera frames the parts where they are drawn.
std::unique_ptr<LoadedPart> load(const GalleryPart& part) {
    std::vector<std::uint16_t> indices;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
    loadModel(part.modelPath.c_str(), indices, positions, uvs, normals);
    auto loaded = std::make_unique<LoadedPart>();
    loaded->offset = part.offset;
    loaded->count = static_cast<GLsizei>(positions.size());
    for (const glm::vec3& p : positions) {
        loaded->min = glm::min(loaded->min, p + part.offset);
        loaded->max = glm::max(loaded->max, p + part.offset);
    }
    // The draw reads one entry per vertex from every enabled array, so shorter lists are filled up
    // to the position count to keep it from reading past a buffer's end.
    uvs.resize(positions.size());
    normals.resize(positions.size());
    glGenVertexArrays(1, &loaded->vao);
    glBindVertexArray(loaded->vao);
    glGenBuffers(3, loaded->buffers);
    upload(loaded->buffers[0], 0, 3, positions);
    upload(loaded->buffers[1], 1, 2, uvs);
    upload(loaded->buffers[2], 2, 3, normals);
    loaded->texture = std::make_unique<Texture>(part.texturePath.c_str(), 1.0f);
    return loaded;
}

// Without a fixed eye, the camera aims at the centre of the bounds and backs off until the sphere
// around the box fits the view cone, at radius / sin(fov / 2), plus 2 percent margin. With the
// default 35 degrees and a radius of 2, that is 2 / 0.3007 * 1.02, about 6.78 units. With a fixed
// eye the bounds are ignored.
glm::mat4 viewProjection(const GalleryView& view, const glm::vec3& min, const glm::vec3& max) {
    const float fov = glm::radians(view.fovDegrees);
    glm::vec3 eye = view.eye;
    glm::vec3 target = view.target;
    if (!view.fixedEye) {
        target = (min + max) * 0.5f;
        const float radius = glm::length(max - min) * 0.5f;
        eye = target + glm::normalize(view.direction) * (radius / std::sin(fov * 0.5f)) * 1.02f;
    }
    const float distance = glm::length(eye - target);
    // The clip planes scale with the viewing distance, so small and large models both keep usable
    // depth precision: at distance 10 they lie at 0.5 and 80. The added 40 keeps scenery far
    // beyond a near target visible. The aspect ratio is 1 because pictures are square.
    const glm::mat4 projection = glm::perspective(fov, 1.0f, 0.05f * distance, 4.0f * distance + 40.0f);
    return projection * glm::lookAt(eye, target, glm::vec3(0.0f, 1.0f, 0.0f));
}

// Expects tightly packed RGBA of size * supersample per side; alpha is dropped. For size 256,
// output row 0 averages source rows 511 and 510, which flips the picture upright.
Picture averageDown(const std::vector<std::uint8_t>& rgba, int size) {
    Picture picture;
    picture.width = picture.height = size;
    picture.rgb.resize(static_cast<std::size_t>(size * size * 3));
    const int big = size * supersample;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < supersample; ++dy) {
                    for (int dx = 0; dx < supersample; ++dx) {
                        // GL reads the bottom row first; the picture keeps the top row first.
                        const int row = big - 1 - (y * supersample + dy);
                        sum += rgba[static_cast<std::size_t>((row * big + x * supersample + dx) * 4 + c)];
                    }
                }
                // Four samples sum to at most 1020, and 1020 / 4 = 255, so the result always fits
                // a byte; fractions are cut off.
                picture.rgb[static_cast<std::size_t>((y * size + x) * 3 + c)] =
                    static_cast<std::uint8_t>(sum / (supersample * supersample));
            }
        }
    }
    return picture;
}

}  // namespace

// Allocates colour and depth storage of the same enlarged size, without initial contents, since
// each render clears both.
PreviewRenderer::PreviewRenderer(int size) : size_(size) {
    program_ = link(vertexSource, fragmentSource);
    const int big = size * supersample;
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, big, big, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, big, big);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::cerr << "gallery: the off-screen framebuffer is incomplete\n";
    }
}

PreviewRenderer::~PreviewRenderer() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &colour_);
    glDeleteProgram(program_);
}

Picture PreviewRenderer::render(const GalleryItem& item) {
    std::vector<std::unique_ptr<LoadedPart>> parts;
    glm::vec3 min(std::numeric_limits<float>::max());
    glm::vec3 max(std::numeric_limits<float>::lowest());
    // All parts are loaded before anything is drawn because the camera depends on their combined
    // bounds.
    for (const GalleryPart& part : item.parts) {
        parts.push_back(load(part));
        min = glm::min(min, parts.back()->min);
        max = glm::max(max, parts.back()->max);
    }

    const int big = size_ * supersample;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, big, big);
    glEnable(GL_DEPTH_TEST);
    // Both sides of each triangle are drawn, so open models and tunnel interiors show up; the
    // fragment shader turns the normal round for back faces.
    glDisable(GL_CULL_FACE);
    glClearColor(0.13f, 0.14f, 0.17f, 1.0f);
    // Clears the bound framebuffer, so it must follow the bind above; otherwise the previous
    // item's colours and depths would remain.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program_);
    const glm::mat4 matrix = viewProjection(item.view, min, max);
    glUniformMatrix4fv(glGetUniformLocation(program_, "viewProjection"), 1, GL_FALSE, glm::value_ptr(matrix));
    // Unit length makes the shader's dot products plain cosines. Both directions are fixed in the
    // models' space and do not turn with the camera. A face square to the key light gets 0.35 +
    // 0.8 = 1.15, as the fill points away from it and adds nothing.
    const glm::vec3 key = glm::normalize(glm::vec3(0.4f, 1.0f, 0.7f));
    const glm::vec3 fill = glm::normalize(glm::vec3(-0.8f, 0.2f, -0.4f));
    glUniform3fv(glGetUniformLocation(program_, "keyDirection"), 1, glm::value_ptr(key));
    glUniform3fv(glGetUniformLocation(program_, "fillDirection"), 1, glm::value_ptr(fill));
    glUniform1i(glGetUniformLocation(program_, "picture"), 0);
    for (const auto& part : parts) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, part->texture->id);
        applySamplingQuality(1, 2);
        glUniform3fv(glGetUniformLocation(program_, "offset"), 1, glm::value_ptr(part->offset));
        glBindVertexArray(part->vao);
        glDrawArrays(GL_TRIANGLES, 0, part->count);
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(big * big * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads from the framebuffer still bound here, so unbinding comes after. The call waits for
    // the drawing to finish, and the parts can then be freed on return.
    glReadPixels(0, 0, big, big, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return averageDown(rgba, size_);
}
