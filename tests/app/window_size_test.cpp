// A resized window: the picture and the texts fill the new size, and a window
// without area draws nothing and holds the game.
#include "app/camera.h"
#include "app/entry.h"
#include "app/game_setup.h"
#include "app/main_loop.h"
#include "app/window_size.h"
#include "render/hud.h"
#include "render/shader_program.h"
#include "scene/draw_obj.h"
#include "support/body_placement.h"
#include "support/game_fixture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

// Sends sizes through the window callbacks and reads back what the following frames used: the GL
// viewport, the projection, the text shader's matrix and the place of the title. That place comes
// from recordTitle, which is hooked in as the text drawer and leaves it in a shared variable. For
// windows without area, a GL query counts the primitives drawn instead. The drawer and the
// framebuffer size reader are globals, so TearDown has to put them back for the tests that follow.
glm::vec2 titleAt;

void recordTitle(const std::string& text, float x, float y, float, const glm::vec3&)
{
    // The HUD may draw other texts in the same frame; without this filter the last of them would
    // overwrite the title's place.
    if (text == "MARROWGATE") {
        titleAt = glm::vec2(x, y);
    }
}

class WindowResize : public GameTest {
protected:
    void TearDown() override
    {
        hudTextDrawer = nullptr;
        // The real reader must be back before the resize below, because the picture's size depends
        // on it: under the doubled reader a resize to 800x600 gives 1600x1200 pixels.
        framebufferSizeReader = glfwGetFramebufferSize;
        resize(1024, 768);
        GameTest::TearDown();
    }

    static void resize(int width, int height)
    {
        ::testing::internal::CaptureStdout();
        // The callback is called directly, and the capture both checks its one line of output and
        // keeps it out of the test log.
        onWindowResize(window, width, height);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Window resize\n");
    }

    static glm::mat4 textProjection()
    {
        glm::mat4 value(0.0f);
        // Reads the matrix the GL holds, not a copy on the program's side, so a forgotten upload
        // shows. If the read fails, the value stays zero, which equals no orthographic projection.
        glGetUniformfv(textProgram->program, textProgram->uniformLocation("projection"), glm::value_ptr(value));
        return value;
    }

    // Primitives the GL was given to draw during `frames` frames.
    GLuint primitivesIn(int frames)
    {
        GLuint query = 0;
        glGenQueries(1, &query);
        // This query counts primitives before clipping, so zero means that no geometry was
        // submitted, not merely that none was visible. Asking for the result waits until the GL
        // has finished counting.
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        stepFrames(frames);
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint primitives = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
        glDeleteQueries(1, &query);
        return primitives;
    }
};

TEST_F(WindowResize, ThePictureAndTheTextsFollowTheNewSize)
{
    hudTextDrawer = recordTitle;
    // The first two sizes share the aspect 4:3, so only the viewport and the texts can tell them
    // apart; 1000x500 changes the aspect to 2 as well.
    for (const glm::ivec2& size : {glm::ivec2(1200, 900), glm::ivec2(800, 600), glm::ivec2(1000, 500)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        resize(size.x, size.y);
        // The second frame has a shadow light, whose depth pass sets the viewport itself.
        stepFrames(2);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(glm::ivec4(viewport[0], viewport[1], viewport[2], viewport[3]), glm::ivec4(0, 0, size.x, size.y));
        const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
        EXPECT_FLOAT_EQ(projectionAspect, aspect);
        // The vertical scale is independent of the aspect and the horizontal one is divided by it.
        // At 1000x500 the horizontal scale is therefore half the vertical one.
        EXPECT_FLOAT_EQ(projectionMatrix[0][0], projectionMatrix[1][1] / aspect);
        EXPECT_EQ(textProjection(),
                  glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y)));
        // The title is placed from the middle of the picture in whole pixels: 1200x900 gives (300,
        // 550).
        EXPECT_EQ(titleAt, glm::vec2(size.x / 2 - 300, size.y / 2 + 100));
    }
}

TEST_F(WindowResize, AWindowWithoutAreaDrawsNothingAndHoldsTheGame)
{
    startGame();
    stepFrames(2);
    // Kept from the last size with area. A height of 0 would make the aspect a division by zero,
    // so neither matrix may be recomputed from such a size.
    const glm::mat4 projection = projectionMatrix;
    const glm::mat4 texts = textProjection();
    for (const glm::ivec2& size : {glm::ivec2(800, 0), glm::ivec2(0, 600)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        resize(size.x, size.y);
        const glm::vec3 before = bodyOrigin(*player);
        EXPECT_EQ(primitivesIn(10), 0u);
        EXPECT_EQ(bodyOrigin(*player), before);
        EXPECT_EQ(projectionMatrix, projection);
        EXPECT_EQ(textProjection(), texts);

        // Getting an area back must be enough to resume both drawing and movement. It also gives
        // the next size in the loop a running game to hold.
        resize(1024, 768);
        EXPECT_GT(primitivesIn(2), 0u);
        EXPECT_NE(bodyOrigin(*player), before);
    }
}

// A desktop that scales windows by two: the framebuffer has twice as many
// pixels each way as the window has screen units.
void doubledFramebuffer(GLFWwindow* scaledWindow, int* width, int* height)
{
    glfwGetWindowSize(scaledWindow, width, height);
    *width *= 2;
    *height *= 2;
}

TEST_F(WindowResize, OnAScaledDesktopThePictureAndTheTextsFillTheFramebuffer)
{
    hudTextDrawer = recordTitle;
    framebufferSizeReader = doubledFramebuffer;
    const auto expectPictureOf = [this](const glm::ivec2& pixels) {
        // The second frame has a shadow light, whose depth pass sets the viewport itself.
        stepFrames(2);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(glm::ivec4(viewport[0], viewport[1], viewport[2], viewport[3]), glm::ivec4(0, 0, pixels));
        EXPECT_FLOAT_EQ(projectionAspect, static_cast<float>(pixels.x) / static_cast<float>(pixels.y));
        EXPECT_EQ(textProjection(),
                  glm::ortho(0.0f, static_cast<float>(pixels.x), 0.0f, static_cast<float>(pixels.y)));
        EXPECT_EQ(titleAt, glm::vec2(pixels.x / 2 - 300, pixels.y / 2 + 100));
    };
    {
        SCOPED_TRACE("a new game");
        // The reader is already replaced here, so the setup itself has to ask for pixels: a window
        // of 1024x768 units gives 2048x1536.
        setupGame();
        expectPictureOf(glm::ivec2(2048, 1536));
    }
    {
        SCOPED_TRACE("a resized window");
        resize(800, 600);
        expectPictureOf(glm::ivec2(1600, 1200));
    }
    {
        SCOPED_TRACE("a framebuffer that changed alone");
        // This callback receives pixels, so its size is used as it is and not doubled; the title
        // lands at (200, 450).
        onFramebufferResize(window, 1000, 700);
        expectPictureOf(glm::ivec2(1000, 700));
    }
}

}  // namespace
