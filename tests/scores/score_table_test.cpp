// The score table in memory and as text: its order, what it keeps, and every
// kind of file it refuses.
#include "scores/score_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// As the score sets the ball count, 550 gives 11 balls, and the remainder by 13 keeps every count
// within 0 to 12. Results that need other numbers set them afterwards.
ScoreRun run(int score, const std::string& when = "2026-12-17 15:32:00", bool won = false)
{
    ScoreRun result;
    result.score = score;
    result.basketballs = score / 50 % 13;
    result.livesLeft = 0;
    result.won = won;
    result.when = when;
    return result;
}

std::vector<int> scoresOf(const ScoreTable& table)
{
    std::vector<int> scores;
    for (const ScoreRun& kept : table) {
        scores.push_back(kept.score);
    }
    return scores;
}

// Version 1, as the game wrote it before replays: still read.
const std::string header = "marrowgate scores 1\n";
// A sound row of version 1, which ends at the time. Put under a version 2 header the same row is
// refused, because the replay field is missing.
const std::string goodLine = "550 7 2 won 2026-12-17 15:32:00\n";
const std::string header2 = "marrowgate scores 2\n";

TEST(ScoreTable, RunsStandBestFirstAndAnEqualScoreGoesBehindTheEarlierRun)
{
    ScoreTable table;
    // enterRun returns the place the run took, counted from 0. The 300 enters an empty table at 0,
    // the 500 goes before it at 0, and the 100 lands last at 2.
    EXPECT_EQ(enterRun(table, run(300, "2026-12-17 10:00:00")), 0);
    EXPECT_EQ(enterRun(table, run(500)), 0);
    EXPECT_EQ(enterRun(table, run(100)), 2);
    // The table is now 500, 300, 100, so the second 300 goes behind the first, at place 2.
    EXPECT_EQ(enterRun(table, run(300, "2026-12-17 11:00:00")), 2);
    EXPECT_EQ(enterRun(table, run(500, "2026-12-17 12:00:00")), 1) << "a tie does not take the lead";
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // of its own arguments.
    EXPECT_EQ(scoresOf(table), (std::vector<int>{500, 500, 300, 300, 100}));
    // Equal scores look alike, so the time is what tells which of the two runs stands first.
    EXPECT_EQ(table[2].when, "2026-12-17 10:00:00");
    EXPECT_EQ(table[3].when, "2026-12-17 11:00:00");
}

TEST(ScoreTable, TheEleventhRunPushesOutTheLowestOrIsNotKept)
{
    ScoreTable table;
    for (int score = 100; score <= 1000; score += 100) {
        enterRun(table, run(score));
    }
    ASSERT_EQ(table.size(), 10u);

    // With ten runs kept, a run that does not beat the last place returns -1 and leaves the table
    // as it was.
    EXPECT_EQ(enterRun(table, run(50)), -1);
    EXPECT_EQ(enterRun(table, run(100, "2026-12-18 09:00:00")), -1) << "a tie with the last place stays out";
    EXPECT_EQ(table.size(), 10u);
    // This is the time run() gives by default, so the first run of 100 still holds the last place.
    EXPECT_EQ(table.back().when, "2026-12-17 15:32:00");

    // 150 beats the last 100 and takes its place at index 9, so the size stays at ten.
    EXPECT_EQ(enterRun(table, run(150)), 9);
    EXPECT_EQ(table.size(), 10u);
    EXPECT_EQ(scoresOf(table), (std::vector<int>{1000, 900, 800, 700, 600, 500, 400, 300, 200, 150}));
}

TEST(ScoreTable, TextRoundTripsEveryFieldAndTheOrderOfTies)
{
    ScoreTable table;
    enterRun(table, run(550, "2026-12-17 15:32:00", true));
    enterRun(table, run(0, "2026-01-01 00:00:00"));
    enterRun(table, run(550, "2026-12-31 23:59:59"));
    // Row 0 is still the won run, since the later 550 went behind it. Its fields are changed by
    // hand so that balls, lives and replay all differ from what run() gives.
    table[0].basketballs = 7;
    table[0].livesLeft = 2;
    table[0].replay = "2026-12-17_15-32-00_550.replay";
    const std::string text = formatScores(table);
    // The second 550 shows the 11 balls worked out from its score, and a run without a replay is
    // written with "-".
    EXPECT_EQ(text, header2 + "550 7 2 won 2026-12-17 15:32:00 2026-12-17_15-32-00_550.replay\n" +
                        "550 11 0 lost 2026-12-31 23:59:59 -\n" + "0 0 0 lost 2026-01-01 00:00:00 -\n");

    const ParsedScores parsed = parseScores(text);
    ASSERT_EQ(parsed.status, ScoreFileStatus::Ok);
    // Compares whole rows, so a field lost or altered on the way through the text shows here.
    EXPECT_EQ(parsed.table, table);
    EXPECT_EQ(parseScores(header).status, ScoreFileStatus::Ok) << "an empty table";
}

TEST(ScoreTable, ATableOfVersionOneIsReadWithoutReplays)
{
    const ParsedScores parsed = parseScores(header + goodLine + "100 2 0 lost 2026-12-17 10:00:00\n");
    ASSERT_EQ(parsed.status, ScoreFileStatus::Ok);
    ASSERT_EQ(parsed.table.size(), 2u);
    EXPECT_EQ(parsed.table[0].score, 550);
    EXPECT_TRUE(parsed.table[0].won);
    EXPECT_EQ(parsed.table[0].replay, "");
    // Just the first line is compared: cut to the header's length, the text must be the version 2
    // header although version 1 was read.
    EXPECT_EQ(formatScores(parsed.table).substr(0, header2.size()), header2) << "written back as version 2";
}

TEST(ScoreTable, AReplayNameIsAPlainFileNameOfOurs)
{
    // Letters of either case, digits, underscores and hyphens may stand before the ending.
    for (const char* good : {"2026-12-17_15-32-00_550.replay", "550.replay", "from_Anna-2.replay"}) {
        EXPECT_TRUE(isReplayName(good)) << good;
    }
    // The name is joined to the replay folder, so path parts are refused, as are a missing stem, a
    // leading dot, a blank, and any ending other than a lower-case .replay.
    for (const char* bad : {"", ".replay", "../scores.txt", "../x.replay", "/tmp/x.replay", "a/b.replay", "x.replay.txt",
                            "x.txt", ".hidden.replay", "a b.replay", "x.REPLAY"}) {
        EXPECT_FALSE(isReplayName(bad)) << bad;
    }
    // Sixty characters and the ending make 67, while the longest good name above has 30.
    EXPECT_FALSE(isReplayName(std::string(60, 'x') + ".replay")) << "too long";
}

TEST(ScoreTable, ATableOutOfOrderIsSortedKeepingTheOrderOfTies)
{
    const ParsedScores parsed = parseScores(header + "100 2 0 lost 2026-12-17 10:00:00\n" +
                                            "300 6 0 lost 2026-12-17 11:00:00\n" +
                                            "100 2 0 lost 2026-12-17 09:00:00\n");
    ASSERT_EQ(parsed.status, ScoreFileStatus::Ok);
    EXPECT_EQ(scoresOf(parsed.table), (std::vector<int>{300, 100, 100}));
    // Ties keep the order of the file, not of their times: the 10:00 run was written before the
    // 09:00 run and stays before it.
    EXPECT_EQ(parsed.table[1].when, "2026-12-17 10:00:00");
}

TEST(ScoreTable, EveryKindOfBadFileIsRefusedAsAWhole)
{
    // Eleven sound rows, one more than a table keeps. The text is refused as a whole, not cut down
    // to ten.
    std::string eleven = header;
    for (int i = 0; i < 11; ++i) {
        eleven += goodLine;
    }
    std::string megabytes = header;
    // Each row is sound by itself, so nothing in a row gives cause for the refusal; the text grows
    // by 32 bytes a round until it reaches 3 MiB.
    while (megabytes.size() < 3 * 1024 * 1024) {
        megabytes += goodLine;
    }
    const struct {
        const char* what;
        // A std::string keeps NUL bytes as part of the text. Where one sits inside a literal, the
        // length must be given: the 33 in that case counts 31 characters of the row, the NUL and
        // the newline.
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"no header", goodLine},
        {"another program's header", "highscores 1\n" + goodLine},
        {"version 0", "marrowgate scores 0\n"},
        {"version with a sign", "marrowgate scores +1\n"},
        {"header without its newline", "marrowgate scores 1"},
        {"last line cut off", header + "550 7 2 won 2026-12-17 15:3"},
        {"Windows line ends", "marrowgate scores 1\r\n550 7 2 won 2026-12-17 15:32:00\r\n"},
        {"overlong line", header + std::string(200, '5') + " 7 2 won 2026-12-17 15:32:00\n"},
        {"overlong header", "marrowgate scores 1" + std::string(300, ' ') + "\n"},
        {"huge number", header + "99999999999999999999 7 2 won 2026-12-17 15:32:00\n"},
        {"ten digits", header + "1000000000 7 2 won 2026-12-17 15:32:00\n"},
        {"negative score", header + "-50 7 2 won 2026-12-17 15:32:00\n"},
        {"negative lives", header + "550 7 -2 won 2026-12-17 15:32:00\n"},
        {"lives out of range", header + "550 7 100 won 2026-12-17 15:32:00\n"},
        {"plus sign", header + "+550 7 2 won 2026-12-17 15:32:00\n"},
        {"hex number", header + "0x22 7 2 won 2026-12-17 15:32:00\n"},
        {"format directives", header + "%n%s%x 7 2 won 2026-12-17 15:32:00\n"},
        {"NUL byte", header + std::string("550 7 2 won 2026-12-17 15:32:00\0\n", 33)},
        {"NUL after the table", header + goodLine + std::string(1, '\0')},
        {"neither won nor lost", header + "550 7 2 yes 2026-12-17 15:32:00\n"},
        {"month 13", header + "550 7 2 won 2026-13-17 15:32:00\n"},
        {"hour 24", header + "550 7 2 won 2026-12-17 24:00:00\n"},
        {"date without time", header + "550 7 2 won 2026-12-17\n"},
        {"a field too many", header + "550 7 2 won 2026-12-17 15:32:00 x\n"},
        {"two blanks", header + "550  7 2 won 2026-12-17 15:32:00\n"},
        {"empty line", header + "\n"},
        {"eleven runs", eleven},
        {"several megabytes", megabytes},
        {"version 1 with a replay", header + "550 7 2 won 2026-12-17 15:32:00 550.replay\n"},
        {"version 2 without its replay field", header2 + goodLine},
        {"a replay outside the folder", header2 + "550 7 2 won 2026-12-17 15:32:00 ../../.bashrc\n"},
        {"a replay by its full path", header2 + "550 7 2 won 2026-12-17 15:32:00 /tmp/550.replay\n"},
        {"a replay that is no replay file", header2 + "550 7 2 won 2026-12-17 15:32:00 scores.txt\n"},
    };
    for (const auto& bad : cases) {
        const ParsedScores parsed = parseScores(bad.text);
        EXPECT_EQ(parsed.status, ScoreFileStatus::Corrupt) << bad.what;
        // No rows may come back even when some were sound, as in the case where a good row stands
        // before a stray NUL.
        EXPECT_TRUE(parsed.table.empty()) << bad.what;
    }
}

TEST(ScoreTable, ALaterVersionIsToldApartFromACorruptFileWhateverFollowsItsHeader)
{
    EXPECT_EQ(parseScores("marrowgate scores 3\n").status, ScoreFileStatus::Newer);
    // The version is read as a number, so 17 is later than 2. The long second line is not judged,
    // although a line of that length is refused in version 1.
    EXPECT_EQ(parseScores("marrowgate scores 17\nscore=550;balls=7;" + std::string(300, 'x') + "\n").status,
              ScoreFileStatus::Newer);
    // The size is limited before the version counts: 100 KiB is Corrupt even under a version 3
    // header.
    EXPECT_EQ(parseScores("marrowgate scores 3\n" + std::string(100 * 1024, 'x')).status, ScoreFileStatus::Corrupt)
        << "the size limit holds for every version";
}

}  // namespace
