// The game fixture: each test starts as the program does, in a home and
// player folders of its own, and leaves the environment as it found it, so
// that no test sees what an earlier one in the same process left behind.
#include "app/game_state.h"
#include "storage/wall_clock.h"
#include "support/file_text.h"
#include "support/game_fixture.h"
#include "support/saved_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// One test of the game, set up and torn down by hand, so that one process can
// hold two of them in turn as it does when the suite runs in one go.
class OneGameTest : public GameTest {
public:
    void TestBody() override {}
    using GameTest::SetUp;
    using GameTest::TearDown;
    using GameTest::step;
    using GameTest::winTheGame;
    const std::filesystem::path& homeFolder() const { return home->path(); }
};

struct Variable {
    const char* name;
    std::optional<std::string> value;
};

TEST(GameFixture, EachTestStartsAsTheProgramDoesAndPutsTheEnvironmentBack)
{
    const std::vector<Variable> players{
        {"HOME", "/home/player"},
        {"XDG_DATA_HOME", "/home/player/data"},
        {"XDG_CONFIG_HOME", std::nullopt},
        {"XDG_CACHE_HOME", "/home/player/cache"},
        {"XDG_STATE_HOME", std::nullopt},
        {"XDG_PICTURES_DIR", std::nullopt},
    };
    std::vector<std::string> names;
    for (const Variable& variable : players) {
        names.emplace_back(variable.name);
    }
    const SavedEnvironment before(names);
    for (const Variable& variable : players) {
        setEnvironmentValue(variable.name, variable.value);
    }
    for (int test = 1; test <= 2; ++test) {
        SCOPED_TRACE("test " + std::to_string(test));
        OneGameTest game;
        game.SetUp();
        const std::string home = game.homeFolder().string();
        for (const Variable& variable : players) {
            const std::optional<std::string> value = environmentValue(variable.name);
            if (!value) {
                ADD_FAILURE() << variable.name << " is unset, so the player's own folder counts";
                continue;
            }
            EXPECT_EQ(value->rfind(home, 0), 0u) << variable.name << " is " << *value;
        }
        // A data folder that cannot be made: the program says so once, at
        // its first game, and so does each test.
        const std::string blocker = home + "/not_a_folder";
        std::ofstream(blocker) << "a file\n";
        setenv("XDG_DATA_HOME", blocker.c_str(), 1);
        ::testing::internal::CaptureStderr();
        game.winTheGame();
        game.step();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        const std::string line = "Scores: cannot keep the table in " + blocker + "/";
        const std::vector<std::string> lines = linesOf(errors);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& each) { return each.rfind(line, 0) == 0; }),
                  1)
            << errors;
        game.TearDown();
        for (const Variable& variable : players) {
            EXPECT_EQ(environmentValue(variable.name), variable.value) << variable.name;
        }
        EXPECT_LE(std::abs(wallClockNow() - std::time(nullptr)), 1) << "the clock is the system's again";
    }
}

}  // namespace
