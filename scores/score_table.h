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

    bool operator==(const ScoreRun& other) const;
};

// Best first; among equal scores the earlier run stays ahead.
using ScoreTable = std::vector<ScoreRun>;

inline constexpr std::size_t maxScoreRuns = 10;
inline constexpr int scoreFileVersion = 1;
// Larger files are refused unread: a table of ten runs is far below this.
inline constexpr std::size_t maxScoreFileBytes = 64 * 1024;

enum class ScoreFileStatus { Ok, Corrupt, Newer };

struct ParsedScores {
    ScoreFileStatus status = ScoreFileStatus::Corrupt;
    ScoreTable table;  // only filled when status is Ok
};

// Reads the text of a score file. Anything that is not exactly what
// formatScores writes, or a later version's header, is refused as a whole.
ParsedScores parseScores(std::string_view text);
std::string formatScores(const ScoreTable& table);

// Puts the run behind every run with the same or a higher score and keeps the
// best maxScoreRuns. Returns the run's place (0 = best), or -1 when it did not
// make the table.
int enterRun(ScoreTable& table, const ScoreRun& run);

// Whether `when` is a date and time in the table's form.
bool isScoreDateTime(std::string_view when);
