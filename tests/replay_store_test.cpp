// The replays kept beside the score table: each run in the table keeps its
// own, a run that leaves the table takes its replay with it, and two games
// that end at once in two processes both keep theirs.
#include "scores/run_replays.h"
#include "scores/score_store.h"
#include "support/file_text.h"
#include "support/probe_runs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A failed parse is recorded without ending the test, so each test asserts the table's size before
// it first indexes it.
ScoreTable tableIn(const fs::path& file)
{
    const ParsedScores parsed = parseScores(readAll(file));
    EXPECT_EQ(parsed.status, ScoreFileStatus::Ok);
    return parsed.table;
}

std::set<std::string> filesIn(const fs::path& folder)
{
    std::set<std::string> names;
    // With the error code, a folder that does not exist gives an empty set instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class ReplayStore : public ::testing::Test {
protected:
    TempDir temp;
    const fs::path file = temp.path() / "marrowgate" / "scores.txt";
    // The order of these members matters: the folder comes from file, file from temp, and the
    // store is given errors, so each is declared after what it uses.
    const fs::path replays = replayFolderFor(file);
    std::ostringstream errors;
    ScoreStore store{errors};

    // Expects the run itself to be saved, which must hold even where its replay cannot be written,
    // as in the last test.
    ScoreRun enter(int j, int score)
    {
        const std::string replay = probeReplay(j);
        EXPECT_TRUE(store.enter(file, probeRun(j, score), &replay).saved);
        return probeRun(j, score);
    }
};

TEST_F(ReplayStore, EachRunInTheTableNamesItsOwnReplayAndOnlyThoseStay)
{
    for (int j = 0; j < 10; ++j) {
        enter(j, 100 + 10 * j);
    }
    // No run in the table names this file, yet it must outlive the clean-up when a run falls out.
    std::ofstream(replays / "shared.replay") << "a friend's run\n";
    ScoreTable table = tableIn(file);
    ASSERT_EQ(table.size(), 10u);
    for (std::size_t place = 0; place < table.size(); ++place) {
        // The best score comes first: place 0 is run 9 with 190, place 9 is run 0 with 100.
        const int j = static_cast<int>(9 - place);
        EXPECT_TRUE(isReplayName(table[place].replay)) << table[place].replay;
        EXPECT_EQ(readAll(replays / table[place].replay), probeReplay(j)) << "place " << place;
    }
    EXPECT_EQ(table.back().replay, "2026-12-01_00-00-00_100.replay") << "named for its date and score";

    // Too low for the table: no replay is written for it.
    enter(20, 50);
    EXPECT_EQ(filesIn(replays).size(), 11u);

    // The run of 100 falls out and its replay goes with it; the shared one stays.
    const std::string fallen = tableIn(file).back().replay;
    // The fallen name had to be read before this call, since the table does not hold it
    // afterwards.
    enter(21, 500);
    table = tableIn(file);
    EXPECT_EQ(table.front().replay, "2026-12-01_00-21-21_500.replay");
    EXPECT_FALSE(fs::exists(replays / fallen));
    // Comparing whole sets finds a replay left behind as well as one that is missing.
    std::set<std::string> expected{"shared.replay"};
    for (const ScoreRun& run : table) {
        expected.insert(run.replay);
    }
    EXPECT_EQ(filesIn(replays), expected);
    EXPECT_EQ(errors.str(), "");
}

TEST_F(ReplayStore, ATakenNameGetsANumberAndAVersionOneTableGainsReplays)
{
    fs::create_directories(replays);
    // The 300 puts this run above the new one of 100, which fixes the places checked below.
    std::ofstream(file) << "marrowgate scores 1\n300 6 0 lost 2026-12-01 00:00:00\n";
    std::ofstream(replays / "2026-12-01_00-00-00_100.replay") << "kept earlier\n";
    enter(0, 100);
    const ScoreTable table = tableIn(file);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].replay, "") << "the version 1 run has none";
    EXPECT_EQ(table[1].replay, "2026-12-01_00-00-00_100_2.replay");
    EXPECT_EQ(readAll(replays / "2026-12-01_00-00-00_100.replay"), "kept earlier\n");
    // The first 20 characters are the header with its newline: entering a run rewrote the table as
    // version 2.
    EXPECT_EQ(readAll(file).substr(0, 20), "marrowgate scores 2\n");
}

TEST_F(ReplayStore, AReplayFolderThatCannotBeWrittenCostsTheReplayAndOneLineNotTheRun)
{
    fs::create_directories(file.parent_path());
    // A plain file under the folder's name keeps the folder from being made, whatever rights the
    // user has.
    std::ofstream(replays) << "a file where the folder should be\n";
    for (int j = 0; j < 3; ++j) {
        enter(j, 100 * (j + 1));
    }
    const ScoreTable table = tableIn(file);
    ASSERT_EQ(table.size(), 3u);
    for (const ScoreRun& run : table) {
        EXPECT_EQ(run.replay, "");
    }
    // Three replays fail but one line is written: the store tells of the trouble once, not for
    // each run.
    EXPECT_EQ(linesOf(errors.str()).size(), 1u) << errors.str();
    EXPECT_NE(errors.str().find(replays.string()), std::string::npos) << errors.str();
}

}  // namespace
