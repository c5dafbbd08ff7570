// A window that loses the player's attention pauses a running game, as P
// would, and nothing else: the game waits for P when the player is back.
#include "app/entry.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/pause.h"
#include "desktop/focus_pause.h"
#include "scene/draw_obj.h"
#include "support/body_placement.h"
#include "support/game_fixture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Crosses the two ways a window can lose attention with four states of the game: title, running,
// paused and ended. Each pairing sets up a new game, brings it to its state, sends the loss, then
// the return, and checks the pause after each. Where the game is paused, P must then set it moving
// again.
class FocusPause : public GameTest {};

TEST_F(FocusPause, TheSetupListensToFocusAndIconify)
{
    // Taking the callbacks off shows which ones were set; they go back at once.
    GLFWwindowfocusfun focus = glfwSetWindowFocusCallback(window, nullptr);
    // GLFW has no getter for callbacks; each setter returns the one it replaces.
    GLFWwindowiconifyfun iconify = glfwSetWindowIconifyCallback(window, nullptr);
    glfwSetWindowFocusCallback(window, focus);
    glfwSetWindowIconifyCallback(window, iconify);
    EXPECT_EQ(focus, &onWindowFocus);
    EXPECT_EQ(iconify, &onWindowIconify);
}

TEST_F(FocusPause, ARunningGamePausesAndStaysPausedUntilP)
{
    struct Row {
        const char* name;
        std::function<void()> reach;
        bool pausedAfter;
    };
    // The paused row shows that the event sets the pause and does not toggle it, since a toggle
    // would resume the game. The ended row sets the flag directly instead of playing to the end.
    const std::vector<Row> rows{
        {"at the title", [] {}, false},
        {"running", [this] { startGame(); }, true},
        {"paused", [this] { startGame(); keys->tap(GLFW_KEY_P); step(); }, true},
        {"ended", [this] { startGame(); gameEnded = true; }, false},
    };
    // The two flags have opposite senses: leaving is GLFW_FALSE for focus but GLFW_TRUE for
    // iconify. The parameter hides this from the loop.
    const std::vector<std::pair<const char*, std::function<void(bool)>>> events{
        {"focus", [](bool away) { onWindowFocus(window, away ? GLFW_FALSE : GLFW_TRUE); }},
        {"iconify", [](bool away) { onWindowIconify(window, away ? GLFW_TRUE : GLFW_FALSE); }},
    };
    for (const auto& [eventName, event] : events) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(eventName) + ", " + row.name);
            // All eight pairings run in one test, so the pause and the frame clock are reset along
            // with the game; otherwise one row would leak into the next.
            setupGame();
            frameTime = keys->getTime();
            setPause(PauseState{});
            row.reach();
            // Taken after the state is reached and before the event, so that any change beyond the
            // pause shows.
            const bool started = gameStarted;
            const bool ended = gameEnded;
            const int livesBefore = lives;

            event(true);
            step();
            EXPECT_EQ(gamePaused, row.pausedAfter);
            EXPECT_EQ(gameStarted, started);
            EXPECT_EQ(gameEnded, ended);
            EXPECT_EQ(lives, livesBefore);

            event(false);
            const glm::vec3 place = bodyOrigin(*player);
            stepFrames(5);
            EXPECT_EQ(gamePaused, row.pausedAfter) << "coming back resumed the game";
            if (row.pausedAfter) {
                EXPECT_EQ(bodyOrigin(*player), place) << "the paused game moved";
                keys->tap(GLFW_KEY_P);
                // One frame would not do: the frame that reads P still skips its update, and the
                // place read here trails the body by a step.
                stepFrames(3);
                EXPECT_FALSE(gamePaused);
                EXPECT_NE(bodyOrigin(*player), place) << "P did not let the game go on";
            }
        }
    }
}

}  // namespace
