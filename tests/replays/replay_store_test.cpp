// The replays kept beside the score table: each run in the table keeps its
// own, a run that leaves the table takes its replay with it, an own replay
// that no run names goes, and a shared one never does.
#include "replays/best_runs.h"
#include "replays/replay_file.h"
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
#include <vector>

namespace fs = std::filesystem;

namespace {

ScoreTable tableIn(const fs::path& file)
{
    const ParsedScores parsed = parseScores(readAll(file));
    EXPECT_EQ(parsed.status, ScoreFileStatus::Ok);
    return parsed.table;
}

std::set<std::string> filesIn(const fs::path& folder)
{
    std::set<std::string> names;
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
    const fs::path replays = replayFolderFor(file);
    const fs::path shared = replays / "shared";
    std::ostringstream errors;
    ScoreStore store{errors};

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
    std::ofstream(shared / "shared.replay") << "a friend's run\n";
    ScoreTable table = tableIn(file);
    ASSERT_EQ(table.size(), 10u);
    for (std::size_t place = 0; place < table.size(); ++place) {
        const int j = static_cast<int>(9 - place);
        EXPECT_TRUE(isReplayName(table[place].replay)) << table[place].replay;
        EXPECT_EQ(readAll(replays / table[place].replay), probeReplay(j)) << "place " << place;
    }
    EXPECT_EQ(table.back().replay, "2026-12-01_00-00-00_100.replay") << "named for its date and score";

    // Too low for the table: no replay is written for it.
    enter(20, 50);
    EXPECT_EQ(filesIn(replays).size(), 11u) << "ten and the shared folder";

    // The run of 100 falls out and its replay goes with it; the shared one stays.
    const std::string fallen = tableIn(file).back().replay;
    enter(21, 500);
    table = tableIn(file);
    EXPECT_EQ(table.front().replay, "2026-12-01_00-21-21_500.replay");
    EXPECT_FALSE(fs::exists(replays / fallen));
    std::set<std::string> expected{"shared"};
    for (const ScoreRun& run : table) {
        expected.insert(run.replay);
    }
    EXPECT_EQ(filesIn(replays), expected);
    EXPECT_EQ(filesIn(shared), std::set<std::string>{"shared.replay"});
    EXPECT_EQ(errors.str(), "");
}

// The names the table gives its runs' replays now.
std::set<std::string> namedIn(const fs::path& file)
{
    std::set<std::string> names;
    for (const ScoreRun& run : tableIn(file)) {
        names.insert(run.replay);
    }
    return names;
}

TEST_F(ReplayStore, OwnReplaysThatNoRunNamesGoUnderTheLockAndSharedOnesStay)
{
    enter(0, 100);
    ASSERT_TRUE(fs::is_directory(shared)) << "a game that ends makes the folder of shared replays";
    const std::set<std::string> sharedBefore{"from_anna.replay", "2026-11-01_09-00-00_400.replay"};
    for (const std::string& name : sharedBefore) {
        std::ofstream(shared / name) << "a friend's run\n";
    }
    // Written before a crash, its run never entered.
    std::ofstream(replays / "2026-12-01_00-05-05_900.replay") << probeReplay(5);
    // Copied where shared replays went until now.
    std::ofstream(replays / "from_bob.replay") << "another friend's run\n";
    std::ofstream(replays / "notes.txt") << "the player's own\n";

    enter(1, 200);
    std::set<std::string> expected = namedIn(file);
    expected.insert({"shared", "notes.txt"});
    EXPECT_EQ(filesIn(replays), expected);
    std::set<std::string> allShared = sharedBefore;
    allShared.insert("from_bob.replay");
    EXPECT_EQ(filesIn(shared), allShared);
    EXPECT_EQ(readAll(shared / "from_bob.replay"), "another friend's run\n");
    EXPECT_EQ(errors.str(), "");

    // A damaged table is moved aside, and the replays it named name nothing now.
    std::ofstream(file) << "marrowgate scores 2\n200 4 1 lost 2026-12-01 00:01:01 2026-12";
    enter(2, 300);
    ASSERT_EQ(tableIn(file).size(), 1u);
    expected = namedIn(file);
    expected.insert({"shared", "notes.txt"});
    EXPECT_EQ(filesIn(replays), expected);
    EXPECT_EQ(filesIn(shared), allShared);
    EXPECT_EQ(linesOf(errors.str()).size(), 1u) << "the table moved aside, and nothing else: " << errors.str();
}

TEST_F(ReplayStore, SharedReplaysWhereTheyWereCopiedUntilNowMoveToTheirFolderWhole)
{
    const struct {
        const char* what;
        std::vector<std::string> staged;  // left in the folder a move was filling when the game stopped
    } cases[] = {
        {"the first game of this version that ends", {}},
        {"a move stopped half way", {"from_carl.replay"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(temp.path() / "marrowgate");
        fs::create_directories(replays);
        std::ofstream(file) << "marrowgate scores 2\n500 10 0 lost 2026-12-01 00:00:00 2026-12-01_00-00-00_500.replay\n";
        std::ofstream(replays / "2026-12-01_00-00-00_500.replay") << probeReplay(0);
        // A friend's replay under the name their game gave it, and one renamed.
        const std::set<std::string> friends{"2026-11-01_09-00-00_400.replay", "from_anna.replay"};
        for (const std::string& name : friends) {
            std::ofstream(replays / name) << "a friend's run: " << name << "\n";
        }
        std::set<std::string> allShared = friends;
        for (const std::string& name : c.staged) {
            fs::create_directories(replays / "shared.new");
            std::ofstream(replays / "shared.new" / name) << "a friend's run: " << name << "\n";
            allShared.insert(name);
        }

        enter(1, 100);
        EXPECT_EQ(filesIn(shared), allShared);
        for (const std::string& name : allShared) {
            EXPECT_EQ(readAll(shared / name), "a friend's run: " + name + "\n");
        }
        std::set<std::string> expected = namedIn(file);
        expected.insert("shared");
        EXPECT_EQ(filesIn(replays), expected);
        EXPECT_EQ(tableIn(file).size(), 2u);
    }
}

std::string sharedReplay(int score, const std::string& when)
{
    Replay replay;
    replay.summary = {score, score / 50, 0, false, when, 4};
    replay.start.frameTime = 50.0;
    replay.times = {50.1, 50.2, 50.3, 50.4};
    return formatReplay(replay);
}

TEST_F(ReplayStore, TheTableViewListsSharedReplaysFromTheirFolderAndFromWhereTheyWereCopiedUntilNow)
{
    fs::create_directories(replays);
    std::ofstream(file) << "marrowgate scores 2\n500 10 0 lost 2026-12-01 00:00:00 2026-12-01_00-00-00_500.replay\n";
    std::ofstream(replays / "2026-12-01_00-00-00_500.replay") << sharedReplay(500, "2026-12-01 00:00:00");
    std::ofstream(replays / "2026-11-01_09-00-00_400.replay") << sharedReplay(400, "2026-11-01 09:00:00");
    std::ofstream(replays / "from_anna.replay") << sharedReplay(300, "2026-10-01 08:00:00");
    const auto sharedRows = [&] {
        std::vector<std::string> names;
        for (const BestRun& row : readBestRuns(file).rows) {
            if (row.place == 0) {
                names.push_back(row.replay.filename().string());
            }
        }
        return names;
    };
    // Before the first game of this version ends, every replay no run names is a shared one.
    EXPECT_EQ(sharedRows(), (std::vector<std::string>{"2026-11-01_09-00-00_400.replay", "from_anna.replay"}));

    // Once the shared replays have their folder, one under a name the game
    // gives its own is the game's, left by a crash, and no shared one.
    fs::create_directories(shared);
    std::ofstream(shared / "from_carl.replay") << sharedReplay(350, "2026-09-01 07:00:00");
    EXPECT_EQ(sharedRows(), (std::vector<std::string>{"from_carl.replay", "from_anna.replay"}));
}

TEST_F(ReplayStore, ATakenNameGetsANumberAndAVersionOneTableGainsReplays)
{
    fs::create_directories(replays);
    std::ofstream(file) << "marrowgate scores 1\n300 6 0 lost 2026-12-01 00:00:00\n";
    std::ofstream(replays / "2026-12-01_00-00-00_100.replay") << "kept earlier\n";
    enter(0, 100);
    const ScoreTable table = tableIn(file);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].replay, "") << "the version 1 run has none";
    EXPECT_EQ(table[1].replay, "2026-12-01_00-00-00_100_2.replay");
    // No run names it, and the shared replays had no folder yet: it may be a friend's.
    EXPECT_EQ(readAll(shared / "2026-12-01_00-00-00_100.replay"), "kept earlier\n");
    EXPECT_EQ(readAll(file).substr(0, 20), "marrowgate scores 2\n");
}

TEST_F(ReplayStore, AReplayFolderThatCannotBeWrittenCostsTheReplayAndOneLineNotTheRun)
{
    fs::create_directories(file.parent_path());
    std::ofstream(replays) << "a file where the folder should be\n";
    for (int j = 0; j < 3; ++j) {
        enter(j, 100 * (j + 1));
    }
    const ScoreTable table = tableIn(file);
    ASSERT_EQ(table.size(), 3u);
    for (const ScoreRun& run : table) {
        EXPECT_EQ(run.replay, "");
    }
    EXPECT_EQ(linesOf(errors.str()).size(), 1u) << errors.str();
    EXPECT_NE(errors.str().find(replays.string()), std::string::npos) << errors.str();
}

}  // namespace
