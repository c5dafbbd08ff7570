// F11 and Alt+Enter switch the game's own window between a window and full
// screen on its monitor, and back to the window's last size and place, with
// the game, its options and the GL context as they were.
#include "app/entry.h"
#include "app/game_state.h"
#include "app/options.h"
#include "render/shader_program.h"
#include "app/game_setup.h"
#include "support/game_fixture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

// Switches the game's real window by key presses and judges the outcome by the window's monitor,
// the size the game has recorded and the GL state. The monitor is checked right after the frame
// that takes the key, but the new size comes later as an event, so a wait that runs frames follows
// each switch. Both tests count on starting from a 1024x768 window, and the clean-up puts that
// back.
class FullScreen : public GameTest {
protected:
    void TearDown() override
    {
        // GLFW gives a null monitor for a window that is not full screen. A failed ASSERT can end
        // a test while still full screen, and this runs even then.
        if (glfwGetWindowMonitor(window) != nullptr) {
            glfwSetWindowMonitor(window, nullptr, 0, 0, 1024, 768, GLFW_DONT_CARE);
            stepUntilSize(glm::ivec2(1024, 768));
        }
        GameTest::TearDown();
    }

    // The X server answers a new size when it gets to it; frames run until the
    // game has heard of it. The time-out only guards against a hang, and is
    // generous for one busy core, where a frame can take a good part of a second.
    bool stepUntilSize(const glm::ivec2& size)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // A size that already matches returns true without running a frame.
        while (glm::ivec2(windowWidth, windowHeight) != size) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            // Sleeps until an event comes, or for 0.05 seconds at most, so that the loop does not
            // spin while it waits.
            glfwWaitEventsTimeout(0.05);
            step();
        }
        return true;
    }

    static glm::ivec2 monitorSize()
    {
        const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
        return glm::ivec2(mode->width, mode->height);
    }
};

TEST_F(FullScreen, F11GoesToTheMonitorsModeAndBackToTheLastWindowKeepingTheGame)
{
    // A place other than the origin, so that a return to 0,0 would fail the check of the position
    // below.
    glfwSetWindowPos(window, 40, 30);
    startGame();
    keys->tap(GLFW_KEY_F1);
    step();
    ASSERT_TRUE(showHelp);
    const int livesBefore = lives;
    const GLuint programBefore = normalsProgram->program;
    // Copied by value, because GLFW owns the struct behind the pointer and may update it at the
    // switch.
    const GLFWvidmode modeBefore = *glfwGetVideoMode(glfwGetPrimaryMonitor());

    keys->tap(GLFW_KEY_F11);
    step();
    EXPECT_EQ(glfwGetWindowMonitor(window), glfwGetPrimaryMonitor());
    ASSERT_TRUE(stepUntilSize(monitorSize())) << windowWidth << "x" << windowHeight;
    const GLFWvidmode modeAfter = *glfwGetVideoMode(glfwGetPrimaryMonitor());
    EXPECT_EQ(modeAfter.width, modeBefore.width);
    EXPECT_EQ(modeAfter.height, modeBefore.height);
    EXPECT_EQ(modeAfter.refreshRate, modeBefore.refreshRate);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The viewport reads as x, y, width, height, so entries 2 and 3 are the size.
    EXPECT_EQ(glm::ivec2(viewport[2], viewport[3]), monitorSize());

    keys->tap(GLFW_KEY_F11);
    step();
    EXPECT_EQ(glfwGetWindowMonitor(window), nullptr);
    ASSERT_TRUE(stepUntilSize(glm::ivec2(1024, 768))) << windowWidth << "x" << windowHeight;
    int x = 0;
    int y = 0;
    glfwGetWindowPos(window, &x, &y);
    EXPECT_EQ(glm::ivec2(x, y), glm::ivec2(40, 30));

    EXPECT_TRUE(gameStarted);
    EXPECT_FALSE(gamePaused);
    EXPECT_TRUE(showHelp);
    EXPECT_EQ(lives, livesBefore);
    EXPECT_EQ(normalsProgram->program, programBefore);
    EXPECT_EQ(glfwGetCurrentContext(), window);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FullScreen, EnterSwitchesOnlyWithAlt)
{
    struct Row {
        const char* name;
        std::function<void()> press;
        bool switches;
    };
    const std::vector<Row> rows{
        {"Enter alone", [this] { keys->tap(GLFW_KEY_ENTER); }, false},
        {"left Alt held", [this] { keys->press(GLFW_KEY_LEFT_ALT); keys->tap(GLFW_KEY_ENTER); }, true},
        {"right Alt held", [this] { keys->press(GLFW_KEY_RIGHT_ALT); keys->tap(GLFW_KEY_ENTER); }, true},
        {"Alt and Enter tapped in one frame",
         [this] {
             // Both taps come before the row's single step, so one frame has to account for the
             // two together.
             keys->tap(GLFW_KEY_LEFT_ALT);
             keys->tap(GLFW_KEY_ENTER);
         },
         true},
        {"Alt let go a frame before Enter",
         [this] {
             // The switch must happen once over these frames: a second one, as Alt or Enter goes
             // up, would end in a window again and fail the row.
             keys->press(GLFW_KEY_LEFT_ALT);
             keys->press(GLFW_KEY_ENTER);
             step();
             keys->release(GLFW_KEY_LEFT_ALT);
             step();
             keys->release(GLFW_KEY_ENTER);
         },
         true},
        {"Alt tapped long before Enter",
         [this] {
             keys->tap(GLFW_KEY_LEFT_ALT);
             stepFrames(3);
             keys->tap(GLFW_KEY_ENTER);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.press();
        step();
        // Some rows leave Alt down. It goes up only after the step, and before the next row, which
        // would otherwise inherit it.
        keys->release(GLFW_KEY_LEFT_ALT);
        keys->release(GLFW_KEY_RIGHT_ALT);
        EXPECT_EQ(glfwGetWindowMonitor(window) != nullptr, row.switches);
        // Each row must start from a window, since the check reads the state reached and not the
        // change.
        if (glfwGetWindowMonitor(window) != nullptr) {
            keys->tap(GLFW_KEY_F11);
            step();
            ASSERT_TRUE(stepUntilSize(glm::ivec2(1024, 768)));
        }
        stepFrames(2);
    }
}

}  // namespace
