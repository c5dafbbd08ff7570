#include "yardsticks.h"

#include "app/entry.h"
#include "render/texture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <iostream>

namespace {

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

// One textured quad over the whole window, with a picture of the game's own.
struct Quad {
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    Texture picture{"../Textures/ground.jpg", 1.0f};

    Quad()
    {
        const GLuint vertex = compile(GL_VERTEX_SHADER, quadVertexSource);
        const GLuint fragment = compile(GL_FRAGMENT_SHADER, quadFragmentSource);
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);

        const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        glGenVertexArrays(1, &vertexArray);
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
        glUniform1i(glGetUniformLocation(program, "picture"), 1);
        glUseProgram(0);
    }
    ~Quad()
    {
        glDeleteBuffers(1, &buffer);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(program);
    }
    Quad(const Quad&) = delete;
    Quad& operator=(const Quad&) = delete;

    void draw() const
    {
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, picture.id);
        glBindVertexArray(vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
    }
};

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
