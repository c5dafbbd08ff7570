// A disk that takes no more bytes under the score table: the old table
// survives, one line says why, and the game plays on. The disk is this
// process's file size limit, which needs no root: the write of the new
// table stops part way as it would on a full disk, with EFBIG ("File too
// large") where a full disk says ENOSPC, and the store reports what it was told.
#include "app/game_state.h"
#include "render/hud.h"
#include "scores/score_store.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

ScoreRun run(int score)
{
    ScoreRun result;
    result.score = score;
    result.when = "2026-12-17 15:32:00";
    return result;
}

// A table of one run, and room on the disk for no more than it.
std::unique_ptr<FileSizeLimit> fillTheDiskAfter(const fs::path& file, int score)
{
    std::ostringstream ignored;
    EXPECT_TRUE(ScoreStore(ignored).enter(file, run(score)).saved);
    return std::make_unique<FileSizeLimit>(fs::file_size(file));
}

std::vector<std::string> scoreLines(const std::string& errors)
{
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(errors)) {
        if (line.rfind("Scores:", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(ScoreFullDisk, TheOldTableSurvivesAndOneLineNamesTheFileAndTheReason)
{
    const TempDir temp;
    const fs::path file = temp.path() / "marrowgate" / "scores.txt";
    const std::unique_ptr<FileSizeLimit> full = fillTheDiskAfter(file, 300);
    const std::string before = readAll(file);
    std::ostringstream errors;
    ScoreStore store(errors);
    for (int game = 0; game < 3; ++game) {
        const EnteredRun entered = store.enter(file, run(500 + game));
        EXPECT_FALSE(entered.saved);
    }
    EXPECT_EQ(readAll(file), before);
    EXPECT_FALSE(fs::exists(file.string() + ".new")) << "the torn temporary file is cleared away";
    const std::vector<std::string> lines = linesOf(errors.str());
    ASSERT_EQ(lines.size(), 1u) << errors.str();
    EXPECT_EQ(lines[0], "Scores: cannot keep the table in " + file.string() + ": " + std::strerror(EFBIG));
}

std::vector<std::string> drawn;

void recordText(const std::string& text, float, float, float, const glm::vec3&) { drawn.push_back(text); }

class FullDiskGame : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        hudTextDrawer = recordText;
        savedErrors = std::cerr.rdbuf(errors.rdbuf());
    }
    void TearDown() override
    {
        std::cerr.rdbuf(savedErrors);
        hudTextDrawer = nullptr;
        GameTest::TearDown();
    }

    std::ostringstream errors;
    std::streambuf* savedErrors = nullptr;
};

TEST_F(FullDiskGame, TheGamePlaysOnAndItsEndScreenShowsItsOwnScore)
{
    const fs::path file = scoreFileFromEnvironment();
    const std::unique_ptr<FileSizeLimit> full = fillTheDiskAfter(file, 100);
    const std::string before = readAll(file);

    for (int game = 0; game < 2; ++game) {
        winTheGame();
        waitForFileWrites();
        drawn.clear();
        stepFrames(60);
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Highscore:         300 Punkte"), 60);
        EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                                [](const std::string& text) { return text.find("Rekord") != std::string::npos; }),
                  0)
            << "a table that was not kept names no record";
        keys->tap(GLFW_KEY_R);
        step();
        ASSERT_FALSE(gameEnded) << "R built a new game";
    }
    EXPECT_EQ(readAll(file), before);
    const std::vector<std::string> lines = scoreLines(errors.str());
    ASSERT_EQ(lines.size(), 1u) << "once per run of the program, not once per game or frame:\n" << errors.str();
    EXPECT_EQ(lines[0], "Scores: cannot keep the table in " + file.string() + ": " + std::strerror(EFBIG));
}

}  // namespace
