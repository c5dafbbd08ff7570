// Whole games in the test window keep their scores: each finished game is
// entered once, and the next end screen names the best earlier score.
#include "app/entry.h"
#include "app/game_state.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "render/hud.h"
#include "scores/score_store.h"
#include "support/body_placement.h"
#include "support/game_fixture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Positions are cut to whole pixels, so the tests can compare them with integer sums such as
// halfWidth - 180.
struct Drawn {
    std::string text;
    int x = 0;
    int y = 0;
};
// Shared by recordText, which cannot see the fixture, and frameTexts, which empties it before its
// step so that it holds the texts of one frame.
std::vector<Drawn> drawn;

void recordText(const std::string& text, float x, float y, float, const glm::vec3&)
{
    drawn.push_back({text, static_cast<int>(x), static_cast<int>(y)});
}

// Reads the file itself instead of asking the store. A missing file reads as empty text and fails
// the status check; that check is an EXPECT because an ASSERT cannot stand in a function that
// returns a value.
ScoreTable tableOnDisk()
{
    std::ifstream in(scoreFileFromEnvironment(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const ParsedScores parsed = parseScores(text.str());
    EXPECT_EQ(parsed.status, ScoreFileStatus::Ok) << text.str();
    return parsed.table;
}

class ScoreKeeping : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        hudTextDrawer = recordText;
    }
    void TearDown() override
    {
        // The drawer is global and would otherwise go on recording into this test's list in later
        // tests.
        hudTextDrawer = nullptr;
        GameTest::TearDown();
    }

    // The texts of one more frame.
    std::vector<Drawn> frameTexts()
    {
        drawn.clear();
        step();
        return drawn;
    }

    // The result points into the given vector, so it must not be used once that vector is
    // reassigned. Searching a temporary is fine as long as the pointer is just compared with null.
    const Drawn* find(const std::vector<Drawn>& texts, const std::string& start)
    {
        const auto found = std::find_if(texts.begin(), texts.end(),
                                        [&](const Drawn& d) { return d.text.rfind(start, 0) == 0; });
        return found == texts.end() ? nullptr : &*found;
    }


    // Jump held: the cat climbs above the height limit until every life is gone.
    void loseTheGame()
    {
        startGame();
        keys->press(GLFW_KEY_SPACE);
        // The bound keeps a cat that never dies from hanging the test; the assertions below then
        // report it. A failed ASSERT here leaves this helper, not the test that called it.
        for (int i = 0; i < 900 && !gameEnded; ++i) {
            step();
        }
        keys->release(GLFW_KEY_SPACE);
        ASSERT_TRUE(gameEnded);
        ASSERT_FALSE(gameWon);
    }

    void restart()
    {
        keys->tap(GLFW_KEY_R);
        step();
        ASSERT_FALSE(gameEnded);
    }
};

TEST_F(ScoreKeeping, AGameIsEnteredOnceAndTheNextEndScreenNamesItsScoreAsTheBest)
{
    EXPECT_FALSE(fs::exists(scoreFileFromEnvironment())) << "nothing is written before a game ends";
    winTheGame();
    // Fifty points a ball and a hundred a life: 7 balls and 2 lives would make 550. It is worked
    // out before the frames below, from the state the game ended with.
    const int firstScore = basketballsCollected * 50 + lives * 100;
    waitForFileWrites();
    std::vector<Drawn> texts;
    // If the run were entered on each frame, these 120 frames would fill the table far beyond the
    // one row expected.
    for (int i = 0; i < 120; ++i) {
        texts = frameTexts();
    }
    ScoreTable table = tableOnDisk();
    ASSERT_EQ(table.size(), 1u) << "entered once, not once per frame of the end screen";
    EXPECT_EQ(table[0].score, firstScore);
    EXPECT_TRUE(table[0].won);
    EXPECT_EQ(table[0].livesLeft, lives);
    EXPECT_EQ(table[0].when, "2026-12-17 15:32:00") << "dated by the clock of the test";

    // The specified lines stay first and where they were; the new ones follow below.
    const int halfWidth = windowWidth / 2;
    const int halfHeight = windowHeight / 2;
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(texts[4].text.rfind("Highscore:", 0), 0u);
    EXPECT_EQ(find(texts, "Bisheriger Rekord"), nullptr) << "no earlier run, no best line";
    const Drawn* newBest = find(texts, "Neuer Rekord!!");
    ASSERT_NE(newBest, nullptr);
    // With a window of 1024 by 768 this is x 332 and y 199.
    EXPECT_EQ(newBest->x, halfWidth - 180);
    EXPECT_EQ(newBest->y, halfHeight - 185);

    restart();
    EXPECT_EQ(find(frameTexts(), "Neuer Rekord"), nullptr) << "the new game forgot the last one's record";
    loseTheGame();
    // The lives term drops out, since this game ended with every life lost.
    const int secondScore = basketballsCollected * 50;
    waitForFileWrites();
    for (int i = 0; i < 60; ++i) {
        texts = frameTexts();
    }
    table = tableOnDisk();
    ASSERT_EQ(table.size(), 2u);
    const Drawn* best = find(texts, "Bisheriger Rekord: ");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->text, "Bisheriger Rekord: " + std::to_string(firstScore) + " Punkte");
    EXPECT_EQ(best->x, halfWidth - 180);
    EXPECT_EQ(best->y, halfHeight - 160);
    // How many balls the climbing cat collects is left open, so either outcome passes if the line
    // agrees with the scores. An equal score is no new record.
    EXPECT_EQ(find(texts, "Neuer Rekord!!") != nullptr, secondScore > firstScore);
    EXPECT_EQ(texts[4].text, "Highscore:         " + std::to_string(secondScore) + " Punkte");
}

}  // namespace
