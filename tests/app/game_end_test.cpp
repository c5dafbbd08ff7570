// A game ends once, won or lost, however long its end screen stays: the real
// game stepped frame by frame, its sound output replaced by a recorder and
// the folder of its score table watched for writes.
#include "app/game_state.h"
#include "scores/score_table.h"
#include "support/file_text.h"
#include "support/file_writes.h"
#include "support/game_fixture.h"
#include "support/sound_recorder.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Three seconds of the game's clock: anything done per frame, or again after
// a cool-down of a second, shows many times over.
constexpr int endScreenFrames = 180;

struct EndCase {
    const char* label;
    bool won;
    Sound jingle;
    Sound otherJingle;
};

void PrintTo(const EndCase& end, std::ostream* out) { *out << end.label; }

class GameEnd : public GameTest, public ::testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override
    {
        // Installed first, so that it hears what the setup asks for too.
        sounds = std::make_unique<SoundRecorder>();
        GameTest::SetUp();
        // The game makes the table's folder itself when none is there; made
        // here, it can be watched before anything is written into it.
        fs::create_directories(tableFolder());
        tableWrites = std::make_unique<FileWrites>(tableFolder(), "scores.txt");
    }

    void TearDown() override
    {
        tableWrites.reset();
        GameTest::TearDown();
        sounds.reset();
    }

    // Where the player's table lives: $XDG_DATA_HOME/marrowgate.
    fs::path tableFolder() const { return home->path() / "data" / "marrowgate"; }

    // Jump held: the cat climbs above the height limit until every life is gone.
    void loseTheGame()
    {
        startGame();
        keys->press(GLFW_KEY_SPACE);
        for (int i = 0; i < 900 && !gameEnded; ++i) {
            step();
        }
        keys->release(GLFW_KEY_SPACE);
    }

    long timesAskedFor(Sound effect) const
    {
        const std::vector<Sound> effects = sounds->allEffects();
        return std::count(effects.begin(), effects.end(), effect);
    }

    std::unique_ptr<SoundRecorder> sounds;
    std::unique_ptr<FileWrites> tableWrites;
};

TEST_P(GameEnd, IsEnteredWrittenAndSoundedOnceHoweverLongTheEndScreenStays)
{
    const EndCase& end = GetParam();
    if (end.won) {
        winTheGame();
    } else {
        loseTheGame();
    }
    ASSERT_TRUE(gameEnded);
    ASSERT_EQ(gameWon, end.won);

    stepFrames(endScreenFrames);
    ASSERT_TRUE(gameEnded) << "the end screen left by itself";
    waitForFileWrites();

    EXPECT_EQ(tableWrites->count(), 1) << "the table file was written again while the end screen stayed";
    EXPECT_EQ(timesAskedFor(end.jingle), 1) << "the end sounded again while the end screen stayed";
    EXPECT_EQ(timesAskedFor(end.otherJingle), 0);
    const ParsedScores parsed = parseScores(readAll(tableFolder() / "scores.txt"));
    ASSERT_EQ(parsed.status, ScoreFileStatus::Ok);
    ASSERT_EQ(parsed.table.size(), 1u) << "the run was entered more than once";
    EXPECT_EQ(parsed.table[0].won, end.won);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameEnd,
                         ::testing::Values(EndCase{"Won", true, Sound::Win, Sound::GameOver},
                                           EndCase{"Lost", false, Sound::GameOver, Sound::Win}),
                         [](const ::testing::TestParamInfo<EndCase>& endCase) { return std::string(endCase.param.label); });

}  // namespace
