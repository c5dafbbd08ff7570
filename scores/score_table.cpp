#include "scores/score_table.h"

#include <algorithm>

namespace {

constexpr std::string_view headerPrefix = "marrowgate scores ";
// A line we write is well under this; a longer one is not ours.
constexpr std::size_t maxLineLength = 128;
constexpr std::size_t maxNumberDigits = 9;
constexpr int maxScore = 999999999;
constexpr int maxBasketballs = 9999;
constexpr int maxLives = 99;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only, no sign, at most nine of them, so the value always fits an int.
bool readNumber(std::string_view text, int maxValue, int& value)
{
    if (text.empty() || text.size() > maxNumberDigits) {
        return false;
    }
    long result = 0;
    for (const char c : text) {
        if (!isDigit(c)) {
            return false;
        }
        result = result * 10 + (c - '0');
    }
    if (result > maxValue) {
        return false;
    }
    value = static_cast<int>(result);
    return true;
}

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
    const std::vector<std::string_view> fields = splitOnBlanks(line);
    if (fields.size() != (version == 1 ? 6u : 7u)) {
        return false;
    }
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

// The file's lines, each ended by a newline; false when a line is overlong or
// the last one is cut off.
bool splitLines(std::string_view text, std::vector<std::string_view>& lines)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos || end - start > maxLineLength) {
            return false;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

// Which version the header names; 0 when it is no header of ours.
int readVersion(std::string_view header)
{
    int version = 0;
    if (header.substr(0, headerPrefix.size()) != headerPrefix ||
        !readNumber(header.substr(headerPrefix.size()), maxScore, version)) {
        return 0;
    }
    return version;
}

}  // namespace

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
        if (shape[i] == 'd' ? !isDigit(when[i]) : when[i] != shape[i]) {
            return false;
        }
    }
    return readField(when, 5, 2, 1, 12) && readField(when, 8, 2, 1, 31) && readField(when, 11, 2, 0, 23) &&
           readField(when, 14, 2, 0, 59) && readField(when, 17, 2, 0, 60);
}

bool beginsAsScoreTable(std::string_view text) { return text.substr(0, headerPrefix.size()) == headerPrefix; }

bool isReplayName(std::string_view name)
{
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
    ParsedScores parsed;
    if (text.size() > maxScoreFileBytes || text.find('\0') != std::string_view::npos) {
        return parsed;
    }
    // The header alone decides whether a later version wrote the rest, which
    // may then look like anything.
    const std::size_t headerEnd = text.find('\n');
    if (headerEnd == std::string_view::npos || headerEnd > maxLineLength) {
        return parsed;
    }
    const int version = readVersion(text.substr(0, headerEnd));
    if (version > scoreFileVersion) {
        parsed.status = ScoreFileStatus::Newer;
        return parsed;
    }
    std::vector<std::string_view> lines;
    if (version < 1 || !splitLines(text.substr(headerEnd + 1), lines) || lines.size() > maxScoreRuns) {
        return parsed;
    }
    ScoreTable table;
    for (const std::string_view line : lines) {
        ScoreRun run;
        if (!readRun(line, version, run)) {
            return parsed;
        }
        table.push_back(run);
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
    const auto place = std::find_if(table.begin(), table.end(),
                                    [&](const ScoreRun& kept) { return kept.score < run.score; });
    const auto index = static_cast<std::size_t>(place - table.begin());
    if (index >= maxScoreRuns) {
        return -1;
    }
    table.insert(place, run);
    if (table.size() > maxScoreRuns) {
        table.resize(maxScoreRuns);
    }
    return static_cast<int>(index);
}

std::vector<std::string_view> splitOnBlanks(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = line.find(' ', start);
        fields.push_back(line.substr(start, blank - start));
        if (blank == std::string_view::npos) {
            return fields;
        }
        start = blank + 1;
    }
}
