// The player's files are written away from the frames: a lock that another
// program holds (a copy of the game stopped with Ctrl-Z inside its write)
// never stops them, the write lands once it lets go, and quitting waits for
// it a bounded time and says in one line what was not kept.
#include "app/entry.h"
#include "app/game_state.h"
#include "render/hud.h"
#include "settings/kept_settings.h"
#include "settings/settings_text.h"
#include "storage/file_writer.h"
#include "support/file_text.h"
#include "support/game_fixture.h"
#include "support/held_lock.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> drawn;

void recordText(const std::string& text, float, float, float, const glm::vec3&) { drawn.push_back(text); }

bool drawnNow(const std::string& text) { return std::find(drawn.begin(), drawn.end(), text) != drawn.end(); }

class PlayerFiles : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        hudTextDrawer = recordText;
        loadKeptSettings();
        noteRunStart();
        fs::create_directories(table().parent_path());
        fs::create_directories(settingsFile().parent_path());
    }
    void TearDown() override
    {
        hudTextDrawer = nullptr;
        GameTest::TearDown();
    }

    fs::path table() const { return home->path() / "data" / "marrowgate" / "scores.txt"; }
    bool soundOffKept() const
    {
        return fs::exists(settingsFile()) && !parseSettings(readAll(settingsFile())).values.soundOn;
    }
};

TEST_F(PlayerFiles, FramesGoOnWhileAnotherProgramHoldsTheLockAndTheWriteLandsOnceItLetsGo)
{
    const struct {
        const char* what;
        const char* lock;
        std::function<void()> act;
        std::function<bool()> landed;
    } writes[] = {
        {"a game's end", "data/marrowgate/scores.lock", [this] { winTheGame(); },
         [this] { return fs::exists(table()) && drawnNow("Neuer Rekord!!"); }},
        {"a setting changed", "config/marrowgate/settings.lock",
         [this] {
             keys->tap(GLFW_KEY_M);
             step();
         },
         [this] { return soundOffKept(); }},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.what);
        HeldLock held(home->path() / write.lock);
        ASSERT_TRUE(held.held());
        write.act();
        for (int frame = 0; frame < 3 * settingsSettleFrames; ++frame) {
            drawn.clear();
            step();
        }
        EXPECT_FALSE(write.landed()) << "nothing lands while the lock is held";

        held.release();
        waitForFileWrites();
        // The writer's news is taken in one frame and drawn in the next.
        drawn.clear();
        step();
        drawn.clear();
        step();
        EXPECT_TRUE(write.landed());
    }
}

TEST_F(PlayerFiles, QuittingWithTheLocksHeldWaitsABoundedTimeAndSaysInOneLineWhatWasNotKept)
{
    HeldLock tableHeld(home->path() / "data" / "marrowgate" / "scores.lock");
    HeldLock settingsHeld(home->path() / "config" / "marrowgate" / "settings.lock");
    ASSERT_TRUE(tableHeld.held() && settingsHeld.held());
    winTheGame();
    keys->tap(GLFW_KEY_M);
    step();
    keepSettingsAtClose();

    // The lock is held all the while: how long the game waits for it tells nothing.
    EXPECT_EQ(playerFileWriter().finish(std::chrono::milliseconds(100)),
              "Quitting without keeping the last game's score and the settings: another program holds the lock on "
              "their files");

    tableHeld.release();
    settingsHeld.release();
    waitForFileWrites();
    EXPECT_FALSE(fs::exists(table())) << "what was given up is not written later";
    EXPECT_FALSE(fs::exists(settingsFile()));
    EXPECT_EQ(playerFileWriter().finish(std::chrono::milliseconds(100)), "") << "nothing was in hand";
}

}  // namespace
