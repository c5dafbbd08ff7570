#pragma once
// The table of the best runs and its text form. Pure: no files, no clock.

#include <string>
#include <string_view>
#include <vector>

// One finished game as the table keeps it.
struct ScoreRun {
    int score = 0;
    int basketballs = 0;
    int livesLeft = 0;
    bool won = false;
    std::string when;  // local date and time, "YYYY-MM-DD HH:MM:SS"
    std::string replay;  // the name of its replay file beside the table; empty when it has none

    bool operator==(const ScoreRun& other) const;
};

// Best first; among equal scores the earlier run stays ahead.
using ScoreTable = std::vector<ScoreRun>;

inline constexpr std::size_t maxScoreRuns = 10;
// Version 2 names each run's replay; a table of version 1 is still read.
inline constexpr int scoreFileVersion = 2;
// Larger files are refused unread: a table of ten runs is far below this.
inline constexpr std::size_t maxScoreFileBytes = 64 * 1024;

enum class ScoreFileStatus { Ok, Corrupt, Newer };

struct ParsedScores {
    ScoreFileStatus status = ScoreFileStatus::Corrupt;
    ScoreTable table;  // only filled when status is Ok
};

// Reads the text of a score file. Anything that is not exactly what
// formatScores writes (or wrote in version 1), or a later version's header,
// is refused as a whole.
ParsedScores parseScores(std::string_view text);
std::string formatScores(const ScoreTable& table);

// Puts the run behind every run with the same or a higher score and keeps the
// best maxScoreRuns. Returns the run's place (0 = best), or -1 when it did not
// make the table.
int enterRun(ScoreTable& table, const ScoreRun& run);

// Whether `text` begins as every version of the table does ("marrowgate
// scores "), whole or damaged: a file that does not is none of ours.
bool beginsAsScoreTable(std::string_view text);

// Whether `when` is a date and time in the table's form.
bool isScoreDateTime(std::string_view when);
// Whether `name` may name a replay file: a plain file name of letters, digits,
// '-' and '_' ending in ".replay", never a path, so a table edited by hand
// cannot point anywhere else.
bool isReplayName(std::string_view name);
