/*
 * Turns the table into text and back, and keeps its order. parseScores lets the header choose the
 * version, then reads one run per line and refuses the whole text at the first line that does not
 * fit; formatScores writes the newest form only. Both sides must agree on the limits and fields
 * here, since the store parses its own output again before it replaces a file.
 */
#include "scores/score_table.h"

#include "storage/text_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

constexpr std::string_view headerPrefix = "marrowgate scores ";
// A line we write is well under this; a longer one is not ours.
constexpr std::size_t maxLineLength = 128;
// Nine digits reach 999999999 at most, which fits a 32-bit int, so the casts and limits below
// cannot overflow.
constexpr std::size_t maxNumberDigits = 9;
constexpr int maxScore = 999999999;
constexpr int maxBasketballs = 9999;
constexpr int maxLives = 99;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only, no sign, leading zeros allowed, at most nine of them.
bool readNumber(std::string_view text, int maxValue, int& value)
{
    // The leading colons pick the reader of storage/text_reader.h; without them the name would
    // mean this three-argument function.
    const std::optional<std::int64_t> number =
        text.size() <= maxNumberDigits ? ::readNumber(text, 0, maxValue, NumberForm::Padded) : std::nullopt;
    if (!number) {
        return false;
    }
    value = static_cast<int>(*number);
    return true;
}

// The caller must have checked the length first, as substr throws when `from` lies past the end.
bool readField(std::string_view text, std::size_t from, std::size_t length, int low, int high)
{
    int value = 0;
    return readNumber(text.substr(from, length), high, value) && value >= low;
}

constexpr std::string_view noReplay = "-";
constexpr std::string_view replaySuffix = ".replay";
constexpr std::size_t maxReplayNameLength = 64;

// Version 1 has six fields; version 2 adds the replay's name, or "-".
bool readRun(std::string_view line, int version, ScoreRun& run)
{
    // The date and the time are two fields, as a blank parts them: "550 12 2 won 2026-12-17
    // 15:32:00 -" has seven, and version 1 lacks the last.
    const std::vector<std::string_view> fields = splitOnBlanks(line);
    if (fields.size() != (version == 1 ? 6u : 7u)) {
        return false;
    }
    // Field 6 exists only past version 1, so the version is tested before it is read. "-" leaves
    // run.replay empty.
    if (version != 1 && fields[6] != noReplay) {
        if (!isReplayName(fields[6])) {
            return false;
        }
        run.replay = std::string(fields[6]);
    }
    if (!readNumber(fields[0], maxScore, run.score) || !readNumber(fields[1], maxBasketballs, run.basketballs) ||
        !readNumber(fields[2], maxLives, run.livesLeft)) {
        return false;
    }
    if (fields[3] != "won" && fields[3] != "lost") {
        return false;
    }
    run.won = fields[3] == "won";
    run.when = std::string(fields[4]) + " " + std::string(fields[5]);
    return isScoreDateTime(run.when);
}

// Which version the header names; 0 when it is no header of ours.
int headerVersion(std::string_view header)
{
    // The min keeps substr from throwing on a header shorter than the prefix: "marrow" gives an
    // empty number and then fails the comparison.
    const std::string_view number = header.substr(std::min(headerPrefix.size(), header.size()));
    if (header.substr(0, headerPrefix.size()) != headerPrefix || number.size() > maxNumberDigits) {
        return 0;
    }
    return readVersion(number, NumberForm::Padded).value_or(0);
}

}  // namespace

// Compares every field, because the store uses it to prove that a written table reads back
// unchanged; a new field of ScoreRun belongs here too.
bool ScoreRun::operator==(const ScoreRun& other) const
{
    return score == other.score && basketballs == other.basketballs && livesLeft == other.livesLeft &&
           won == other.won && when == other.when && replay == other.replay;
}

bool isScoreDateTime(std::string_view when)
{
    // "YYYY-MM-DD HH:MM:SS"
    constexpr std::string_view shape = "dddd-dd-dd dd:dd:dd";
    if (when.size() != shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // A 'd' in the shape takes any digit, any other character only itself:
        // "2026-12-17T15:32:00" fails at index 10, where a blank must stand.
        if (shape[i] == 'd' ? !isDigit(when[i]) : when[i] != shape[i]) {
            return false;
        }
    }
    // The shape has been checked, so the offsets are sure to hold digits. Seconds run to 60 to
    // admit a leap second.
    return readField(when, 5, 2, 1, 12) && readField(when, 8, 2, 1, 31) && readField(when, 11, 2, 0, 23) &&
           readField(when, 14, 2, 0, 59) && readField(when, 17, 2, 0, 60);
}

bool beginsAsScoreTable(std::string_view text) { return text.substr(0, headerPrefix.size()) == headerPrefix; }

bool isReplayName(std::string_view name)
{
    // The length comes first, so that the subtraction cannot wrap around. A bare ".replay" is
    // refused, and the 64 characters include the suffix, which leaves 57 for the stem.
    if (name.size() <= replaySuffix.size() || name.size() > maxReplayNameLength ||
        name.substr(name.size() - replaySuffix.size()) != replaySuffix) {
        return false;
    }
    const std::string_view stem = name.substr(0, name.size() - replaySuffix.size());
    return std::all_of(stem.begin(), stem.end(), [](char c) {
        return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

ParsedScores parseScores(std::string_view text)
{
    // Begins as Corrupt with an empty table, so every plain early return below is a refusal.
    ParsedScores parsed;
    if (text.size() > maxScoreFileBytes || text.find('\0') != std::string_view::npos) {
        return parsed;
    }
    // The header alone decides whether a later version wrote the rest, which
    // may then look like anything.
    TextLines lines(text, maxLineLength);
    std::string_view header;
    if (lines.next(header) != TextLines::Next::Line) {
        return parsed;
    }
    const int version = headerVersion(header);
    if (version > scoreFileVersion) {
        parsed.status = ScoreFileStatus::Newer;
        return parsed;
    }
    if (version < 1) {
        return parsed;
    }
    ScoreTable table;
    std::string_view line;
    TextLines::Next next = TextLines::Next::Line;
    while ((next = lines.next(line)) == TextLines::Next::Line) {
        ScoreRun run;
        // The size is tested before the line is read, so an eleventh run makes the whole file
        // corrupt instead of being cut off.
        if (table.size() == maxScoreRuns || !readRun(line, version, run)) {
            return parsed;
        }
        table.push_back(run);
    }
    // The loop also stops at a line the reader will not give; only a proper end of the text counts
    // as a whole table.
    if (next != TextLines::Next::End) {
        return parsed;
    }
    // A table put in order by hand keeps its order among equal scores.
    std::stable_sort(table.begin(), table.end(),
                     [](const ScoreRun& a, const ScoreRun& b) { return a.score > b.score; });
    parsed.status = ScoreFileStatus::Ok;
    parsed.table = std::move(table);
    return parsed;
}

std::string formatScores(const ScoreTable& table)
{
    // Always the newest version: a table read as version 1 is written back as version 2, with "-"
    // for its runs without a replay.
    std::string text = std::string(headerPrefix) + std::to_string(scoreFileVersion) + "\n";
    for (const ScoreRun& run : table) {
        text += std::to_string(run.score) + " " + std::to_string(run.basketballs) + " " +
                std::to_string(run.livesLeft) + " " + (run.won ? "won" : "lost") + " " + run.when + " " +
                (run.replay.empty() ? std::string(noReplay) : run.replay) + "\n";
    }
    return text;
}

int enterRun(ScoreTable& table, const ScoreRun& run)
{
    // Finds the first lower score: among 900, 550, 550, 300 a new 550 gets index 3, behind its
    // equals.
    const auto place = std::find_if(table.begin(), table.end(),
                                    [&](const ScoreRun& kept) { return kept.score < run.score; });
    const auto index = static_cast<std::size_t>(place - table.begin());
    // In a full table a run no better than the tenth gets index 10 and is turned away; with nine
    // runs kept, index 9 still fits.
    if (index >= maxScoreRuns) {
        return -1;
    }
    table.insert(place, run);
    if (table.size() > maxScoreRuns) {
        // Drops the last and lowest run, never the new one, whose index is below the limit.
        table.resize(maxScoreRuns);
    }
    return static_cast<int>(index);
}
