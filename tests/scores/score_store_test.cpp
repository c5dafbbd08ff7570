// The score table on disk: where it lives, what a run finds there, and what
// happens to files that are not a table of ours or that cannot be written.
#include "scores/run_replays.h"
#include "scores/score_store.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/held_lock.h"
#include "support/probe_runs.h"
#include "support/stopped_wall_clock.h"
#include "support/store_faults.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The ball count follows from the score, so expected rows can be worked out by hand: 300 gives 6
// and 450 gives 9, while the remainder keeps it between 0 and 12. Lives, result and replay stay at
// their defaults, which the table writes as 0, lost and "-".
ScoreRun run(int score, const std::string& when = "2026-12-17 15:32:00")
{
    ScoreRun result;
    result.score = score;
    result.basketballs = score / 50 % 13;
    result.when = when;
    return result;
}

// The folder's entries by name, other than the table, its lock and its temporary file.
std::vector<fs::path> setAside(const fs::path& folder)
{
    std::vector<fs::path> names;
    // A directory is listed in no fixed order, so callers should count or search the result and
    // not rely on positions.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "scores.txt" && name != "scores.lock" && name != "scores.txt.new") {
            names.push_back(entry.path());
        }
    }
    return names;
}

TEST(ScorePlace, FollowsXdgDataHomeOrElseTheHomeFolder)
{
    // A null pointer stands for a variable that is not set. Unset, empty and relative data folders
    // all fall back to the home folder, and nullopt is expected where neither variable gives a
    // usable place.
    const struct {
        const char* xdg;
        const char* home;
        std::optional<fs::path> folder;
    } cases[] = {
        {"/data", "/home/p", fs::path("/data/marrowgate")},
        {"/data/", "/home/p", fs::path("/data/marrowgate")},
        {"", "/home/p", fs::path("/home/p/.local/share/marrowgate")},
        {nullptr, "/home/p", fs::path("/home/p/.local/share/marrowgate")},
        {"relative/data", "/home/p", fs::path("/home/p/.local/share/marrowgate")},
        {"/data", nullptr, fs::path("/data/marrowgate")},
        {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
    };
    for (const auto& rule : cases) {
        const std::optional<fs::path> folder = scoreFolderFor(rule.xdg, rule.home);
        ASSERT_EQ(folder.has_value(), rule.folder.has_value()) << (rule.xdg ? rule.xdg : "(unset)");
        if (folder) {
            // Both sides are normalised, so a doubled slash coming from "/data/" would not count
            // as a difference.
            EXPECT_EQ(folder->lexically_normal(), rule.folder->lexically_normal()) << (rule.xdg ? rule.xdg : "(unset)");
        }
    }
}

// Members are built in the order written: file is derived from folder and folder from temp, and
// the store is handed errors, so that order has to stay. One store serves a whole test, which lets
// the tests count how often it repeats a complaint.
class ScoreStoreTest : public ::testing::Test {
protected:
    TempDir temp;
    // None of these three levels exists at first, so the first entry has to make them all.
    const fs::path folder = temp.path() / "deep" / "er" / "marrowgate";
    const fs::path file = folder / "scores.txt";
    std::ostringstream errors;
    ScoreStore store{errors};
};

TEST_F(ScoreStoreTest, AFreshFolderIsMadeAndEachRunSaysWhatTheTableHeldBeforeIt)
{
    EnteredRun first = store.enter(file, run(300));
    EXPECT_TRUE(first.saved);
    EXPECT_TRUE(first.tableRead);
    EXPECT_FALSE(first.bestBefore.has_value());
    EXPECT_TRUE(first.newBest);

    const EnteredRun lower = store.enter(file, run(200));
    // The best is taken from the table as it stood before this run, so a lower run still hears of
    // the 300.
    EXPECT_EQ(lower.bestBefore, 300);
    EXPECT_FALSE(lower.newBest);

    const EnteredRun tie = store.enter(file, run(300, "2026-12-17 16:00:00"));
    EXPECT_EQ(tie.bestBefore, 300);
    EXPECT_FALSE(tie.newBest) << "an equal score is no new best";

    const EnteredRun higher = store.enter(file, run(450));
    EXPECT_EQ(higher.bestBefore, 300);
    EXPECT_TRUE(higher.newBest);

    // The columns are score, balls, lives left, result, time and replay name. The two runs of 300
    // keep the order they were entered in, which their times show.
    EXPECT_EQ(readAll(file), "marrowgate scores 2\n"
                             "450 9 0 lost 2026-12-17 15:32:00 -\n"
                             "300 6 0 lost 2026-12-17 15:32:00 -\n"
                             "300 6 0 lost 2026-12-17 16:00:00 -\n"
                             "200 4 0 lost 2026-12-17 15:32:00 -\n");
    // The temporary file has to be gone once the table is in place.
    EXPECT_FALSE(fs::exists(file.string() + ".new"));
    EXPECT_EQ(errors.str(), "");
}

TEST_F(ScoreStoreTest, ACorruptFileIsMovedAsideUnderANewNameNeverOverwritingAndOneLineNamesBoth)
{
    fs::create_directories(folder);
    // The first name the move would pick is taken already.
    const StoppedWallClock clock(2026, 12, 17, 15, 32, 0);
    // The moved file's name is built from the stopped clock's time and a counter. With -1 taken
    // here, the move has to go on to -2.
    const std::vector<fs::path> taken{file.string() + ".bad-20261217-153200-1"};
    std::ofstream(taken.back()) << "kept earlier\n";
    // The length is given because a string made from the bare literal would end at the NUL in its
    // middle. The text has 39 characters, so 40 also takes in the literal's closing NUL.
    const std::string bad = std::string("marrowgate scores 1\n550 7 2 won \0 oops\n", 40);
    std::ofstream(file, std::ios::binary) << bad;

    const EnteredRun entered = store.enter(file, run(100));
    EXPECT_TRUE(entered.saved);
    EXPECT_FALSE(entered.bestBefore.has_value()) << "a new table begins";
    EXPECT_EQ(readAll(file), "marrowgate scores 2\n100 2 0 lost 2026-12-17 15:32:00 -\n");

    for (const fs::path& earlier : taken) {
        EXPECT_EQ(readAll(earlier), "kept earlier\n");
    }
    std::vector<fs::path> moved;
    // What was set aside, less the names taken beforehand, leaves the file this entry moved.
    for (const fs::path& name : setAside(folder)) {
        if (std::find(taken.begin(), taken.end(), name) == taken.end()) {
            moved.push_back(name);
        }
    }
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], file.string() + ".bad-20261217-153200-2");
    EXPECT_EQ(readAll(moved[0]), bad);

    const std::vector<std::string> lines = linesOf(errors.str());
    ASSERT_EQ(lines.size(), 1u) << errors.str();
    // The blank after the name matters: the moved file's name begins with the table's name, so
    // without it the moved name alone would satisfy this check.
    EXPECT_NE(lines[0].find(file.string() + " "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(moved[0].string()), std::string::npos) << lines[0];
}

TEST_F(ScoreStoreTest, EveryKindOfBadFileGetsTheSameOneLine)
{
    // Five megabytes of digits without a header, a row with a negative score, and a single NUL
    // byte: each is bad in a different way.
    const std::string kinds[] = {std::string(5 * 1024 * 1024, '7'), "marrowgate scores 1\n-5 0 0 lost x\n",
                                 std::string(1, '\0')};
    std::vector<std::string> shapes;
    for (const std::string& bad : kinds) {
        fs::create_directories(folder);
        // Opening for writing empties the sound table that the round before left here, so each
        // round starts from a bad file.
        std::ofstream(file, std::ios::binary) << bad;
        // Emptied each round, because a corrupt file is reported every time, unlike a newer table,
        // which one store mentions once.
        errors.str("");
        EXPECT_TRUE(store.enter(file, run(100)).saved);
        const std::vector<std::string> lines = linesOf(errors.str());
        ASSERT_EQ(lines.size(), 1u) << errors.str();
        // The same words each time, with only the moved file's name changing.
        shapes.push_back(lines[0].substr(0, lines[0].find(".bad-")));
    }
    EXPECT_EQ(shapes[0], shapes[1]);
    EXPECT_EQ(shapes[0], shapes[2]);
    EXPECT_EQ(setAside(folder).size(), 3u);
}

TEST_F(ScoreStoreTest, ALaterVersionsTableIsLeftAloneAndSaidSoOnce)
{
    // Version 3 is one above the version 2 that the store writes, and the text after the header
    // follows no format known here.
    const std::string newer = "marrowgate scores 3\nwhatever comes next\n";
    fs::create_directories(folder);
    std::ofstream(file, std::ios::binary) << newer;

    // The same store is asked three times, so the single line expected below shows that it
    // remembers having said it.
    for (int game = 0; game < 3; ++game) {
        const EnteredRun entered = store.enter(file, run(900));
        EXPECT_FALSE(entered.saved);
        EXPECT_FALSE(entered.tableRead);
    }
    // Not a byte may change, since the later version of the game still needs its table.
    EXPECT_EQ(readAll(file), newer);
    EXPECT_TRUE(setAside(folder).empty());
    const std::vector<std::string> lines = linesOf(errors.str());
    ASSERT_EQ(lines.size(), 1u) << errors.str();
    EXPECT_NE(lines[0].find(file.string()), std::string::npos);
    EXPECT_NE(lines[0].find("newer version"), std::string::npos);
}

TEST_F(ScoreStoreTest, AFolderThatCannotBeMadeCostsOneLineNamingTheFileAndTheReason)
{
    // A plain file where a folder should be: root cannot get past it either.
    const fs::path blocked = temp.path() / "blocked";
    std::ofstream(blocked) << "not a folder\n";
    const fs::path unreachable = blocked / "marrowgate" / "scores.txt";

    for (int game = 0; game < 3; ++game) {
        EXPECT_FALSE(store.enter(unreachable, run(100)).saved);
    }
    const std::vector<std::string> lines = linesOf(errors.str());
    ASSERT_EQ(lines.size(), 1u) << errors.str();
    EXPECT_NE(lines[0].find(unreachable.string()), std::string::npos) << lines[0];
    // The expected words are fetched from the system's own error text, so the check does not
    // depend on how a platform phrases them.
    EXPECT_NE(lines[0].find(std::strerror(ENOTDIR)), std::string::npos) << lines[0];
}

TEST_F(ScoreStoreTest, NoHomeAndNoDataFolderCostsOneLine)
{
    // An empty path stands for having no place to keep scores. Both runs go unsaved, and the
    // second adds no line.
    EXPECT_FALSE(store.enter(fs::path(), run(100)).saved);
    EXPECT_FALSE(store.enter(fs::path(), run(100)).saved);
    EXPECT_EQ(linesOf(errors.str()).size(), 1u) << errors.str();
}

// A fault of the store while a run that leads is entered with its replay into
// a full table, whose last run falls out: a file that took its name counts as
// written, whatever the disk says after, and one that did not costs the run.
// A lock held elsewhere is waited for as the caller says, here three tries.
TEST(ScoreStoreFaults, WhatAFaultOfTheStoreCostsARunWithItsReplay)
{
    const struct {
        const char* what;
        // Each fault is an object that lasts as long as its pointer. A shared_ptr<void> lets
        // unrelated classes share this table and still runs the right destructor, which ends the
        // fault.
        std::function<std::shared_ptr<void>(const fs::path& lockFile)> fault;
        bool kept;
        // Being empty also marks the case where the wait is given up, so gaveUp and the number of
        // tries are checked against it below.
        std::string line;  // with FILE for the table's name; none when empty
    } faults[] = {
        {"the folder's flush fails after the rename",
         [](const fs::path&) { return std::make_shared<FailingFolderFlush>(); }, true,
         "Scores: the table in FILE is written, but its folder could not be flushed to the disk: " +
             std::string(std::strerror(EIO))},
        {"the disk fills up while the table is written",
         [](const fs::path&) { return std::make_shared<FileSizeLimit>(64); }, false,
         "Scores: cannot keep the table in FILE: " + std::string(std::strerror(EFBIG))},
        {"another program holds the lock and the wait gives up",
         [](const fs::path& lockFile) { return std::make_shared<HeldLock>(lockFile); }, false, ""},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.what);
        const TempDir temp;
        const fs::path file = temp.path() / "marrowgate" / "scores.txt";
        const fs::path replays = replayFolderFor(file);
        std::ostringstream quiet;
        // The ten sound runs go through a store and stream of their own, so errors below holds
        // nothing but what the faulty entry says.
        ScoreStore earlier(quiet);
        // Scores 100, 110 and so on up to 190 fill the table to its limit of ten, each row with
        // its own replay.
        for (int j = 0; j < 10; ++j) {
            const std::string replay = probeReplay(j);
            ASSERT_TRUE(earlier.enter(file, probeRun(j, 100 + 10 * j), &replay).saved);
        }
        const std::string before = readAll(file);
        const ParsedScores parsedBefore = parseScores(before);
        ASSERT_EQ(parsedBefore.table.size(), 10u);
        // The last row is the run of 100, so its replay is the one that has to go when the 900
        // comes in.
        const std::string falling = parsedBefore.table.back().replay;

        std::ostringstream errors;
        ScoreStore store(errors);
        const std::string replay = probeReplay(10);
        EnteredRun entered;
        int tries = 0;
        {
            // The fault begins after the table is full and ends with this block, so the checks
            // below read the disk undisturbed.
            const std::shared_ptr<void> faulty = fault.fault(file.parent_path() / "scores.lock");
            // The callback says whether to go on waiting for the lock: the first two calls answer
            // yes and the third no, which leaves tries at 3.
            entered = store.enter(file, probeRun(10, 900), &replay, [&] { return ++tries < 3; });
        }
        EXPECT_EQ(entered.saved, fault.kept);
        EXPECT_EQ(entered.gaveUp, fault.line.empty());
        const ParsedScores after = parseScores(readAll(file));
        ASSERT_EQ(after.status, ScoreFileStatus::Ok);
        if (fault.kept) {
            ASSERT_EQ(after.table.size(), 10u);
            EXPECT_EQ(after.table.front().score, 900);
            // Asserted because the next line builds a path from this name, and an empty one would
            // point at the folder itself.
            ASSERT_TRUE(isReplayName(after.table.front().replay)) << "the row names its replay";
            EXPECT_EQ(readAll(replays / after.table.front().replay), replay);
            EXPECT_FALSE(fs::exists(replays / falling)) << "the run that left the table took its replay";
        } else {
            EXPECT_EQ(readAll(file), before);
            // The old table still names this replay, so deleting it before the new table is in
            // place would leave a row without its file.
            EXPECT_TRUE(fs::exists(replays / falling));
            // The name the new replay would have had is not known here, so the contents of every
            // file are compared instead.
            for (const auto& entry : fs::directory_iterator(replays)) {
                EXPECT_NE(readAll(entry.path()), replay) << "the new run's replay stays only with its run";
            }
        }
        std::string line = fault.line;
        if (line.empty()) {
            EXPECT_EQ(errors.str(), "") << "given up, as the game quits, which says so itself";
            EXPECT_EQ(tries, 3);
            continue;
        }
        // Four is the length of the word FILE. The real path differs each round because the
        // temporary folder does.
        line.replace(line.find("FILE"), 4, file.string());
        EXPECT_EQ(linesOf(errors.str()), std::vector<std::string>{line});
        EXPECT_EQ(tries, 0) << "no lock was held";
    }
}

}  // namespace
