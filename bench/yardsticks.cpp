/*
 * Times simple frames drawn in the game's own window. The yardsticks share timeFrames, which
 * clears, calls the given draw, swaps and laps a FrameClock. Those that draw first build their GL
 * objects and run one untimed frame, so that setup and first-use costs stay out of the result. For
 * the upscaling pair, a ScaledPicture is filled once from a Quad, and the timed frames only spread
 * it over the window. All of it needs the window open and its GL context current.
 */
#include "yardsticks.h"

#include "app/entry.h"
#include "render/texture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

// The corners run from -1 to 1, so uv runs from 0 to 4 across and 0 to 3 up: corner (1, 1) gives
// (4, 3).
const char* const quadVertexSource = R"(#version 330 core
layout(location = 0) in vec2 corner;
out vec2 uv;
void main()
{
    uv = (corner * 0.5 + 0.5) * vec2(4.0, 3.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

const char* const quadFragmentSource = R"(#version 330 core
in vec2 uv;
uniform sampler2D picture;
layout(location = 0) out vec4 fragColor;
void main()
{
    fragColor = vec4(texture(picture, uv).rgb, 1.0);
}
)";

// The scaled picture spread over the window: the whole texture, every window pixel once.
const char* const upscaleVertexSource = R"(#version 330 core
layout(location = 0) in vec2 corner;
out vec2 uv;
void main()
{
    uv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// A shader that fails to compile ends the whole program with status 2, so callers get a compiled
// shader or do not return.
GLuint compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        std::cerr << "yardstick shader does not compile" << std::endl;
        std::exit(2);
    }
    return shader;
}

GLuint link(const char* vertexSource, const char* fragmentSource)
{
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion, so both live on until the program itself is
    // deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

// One textured quad over the whole window, with a picture of the game's own.
struct Quad {
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    Texture picture{"../Textures/ground.jpg", 1.0f};

    explicit Quad(const char* vertexSource = quadVertexSource)
    {
        program = link(vertexSource, quadFragmentSource);

        // Two triangles of three corners each, in clip coordinates, so no matrix is needed to fill
        // the window.
        const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        glGenVertexArrays(1, &vertexArray);
        // The vertex array records the attribute layout together with the buffer bound at that
        // moment. That is why draw binds only the vertex array, and why the buffer can be unbound
        // afterwards.
        glBindVertexArray(vertexArray);
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);

        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, picture.id);
        // The game's default sampling: bilinear, nearest mipmap level.
        applySamplingQuality(1, 1);
        glUseProgram(program);
        // glUniform1i writes to the program in use, hence the glUseProgram before it. The value
        // stays with the program, so draw only has to bind its texture to unit 1.
        glUniform1i(glGetUniformLocation(program, "picture"), 1);
        glUseProgram(0);
    }
    ~Quad()
    {
        glDeleteBuffers(1, &buffer);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(program);
    }
    // The destructor deletes the GL names, so a copy would delete them a second time.
    Quad(const Quad&) = delete;
    Quad& operator=(const Quad&) = delete;

    // The quad's own picture, or another texture.
    void draw(GLuint texture = 0) const
    {
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE1);
        // 0 can stand for the quad's own picture because GL never hands out 0 as a texture name.
        glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : picture.id);
        glBindVertexArray(vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
    }
};

// A picture of a share of the window's size, holding the quad's picture,
// to be spread over the window.
struct ScaledPicture {
    int width = 0;
    int height = 0;
    GLuint texture = 0;
    GLuint framebuffer = 0;

    // Each side is at least one pixel, since a small share can round down to nothing: 50 pixels at
    // 1 percent give 0, raised to 1. At 50 percent, 1024 by 768 becomes 512 by 384.
    explicit ScaledPicture(int percent)
        : width(std::max(1, windowWidth * percent / 100)), height(std::max(1, windowHeight * percent / 100))
    {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // With linear filtering, samples at the border would otherwise blend in pixels from the
        // opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        // The viewport does not follow the framebuffer, so it is set to the picture's size for
        // this draw and back to the window's afterwards. Left small, it would confine later draws
        // to a corner of the window.
        glViewport(0, 0, width, height);
        // Needed only to fill the picture, so its GL objects are gone when the constructor ends.
        const Quad quad;
        quad.draw();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, windowWidth, windowHeight);
    }
    ~ScaledPicture()
    {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
    }
    ScaledPicture(const ScaledPicture&) = delete;
    ScaledPicture& operator=(const ScaledPicture&) = delete;

    // Reads from the picture and writes to the window's framebuffer, 0. The last bind sets both
    // targets back to the window, so the next clear and draw land there.
    void blit() const
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

// Calls draw once per frame and returns one entry for each. The clock starts just before the loop,
// and each lap ends after the swap and the event polling, so both are part of the frame's time. A
// count of 0 gives empty lists.
template <typename Draw>
FrameTimes timeFrames(int frames, Draw draw)
{
    FrameTimes times;
    FrameClock clock;
    for (int i = 0; i < frames; ++i) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw();
        glfwSwapBuffers(window);
        glfwPollEvents();
        clock.lap(times);
    }
    return times;
}

}  // namespace

// The empty draw leaves clear, swap and event polling as the whole cost.
FrameTimes clearSwapFrames(int frames)
{
    return timeFrames(frames, [] {});
}

FrameTimes texturedQuadFrames(int frames)
{
    const Quad quad;
    // One untimed frame: the driver builds its shader variant at the first draw.
    timeFrames(1, [&quad] { quad.draw(); });
    return timeFrames(frames, [&quad] { quad.draw(); });
}

FrameTimes upscaleBlitFrames(int frames, int percent)
{
    const ScaledPicture picture(percent);
    timeFrames(1, [&picture] { picture.blit(); });
    return timeFrames(frames, [&picture] { picture.blit(); });
}

// Uses the vertex shader whose uv runs from 0 to 1, so the picture covers the window exactly once.
FrameTimes upscaleQuadFrames(int frames, int percent)
{
    const ScaledPicture picture(percent);
    const Quad quad(upscaleVertexSource);
    const auto draw = [&quad, &picture] {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        quad.draw(picture.texture);
        // Switched back on within the timed draw, so the yardsticks that run later find the state
        // they expect. The cost of the switching counts towards the frame.
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
    };
    timeFrames(1, draw);
    return timeFrames(frames, draw);
}
