/*
 * Builds the list of runs from files on disk. readBestRuns parses the score file into a table,
 * turns its runs into rows in table order, then appends shared replays gathered from two folders.
 * The table is needed again in that second step, where it helps to tell the player's own replays
 * from shared ones in the same folder. A score file that cannot be read or parsed leaves the table
 * empty and sets the problem text, but shared rows are still listed.
 */
#include "replays/best_runs.h"

#include "replays/replay_file.h"
#include "scores/run_replays.h"
#include "storage/whole_file.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A folder filled with thousands of files is not looked through to the end.
constexpr int maxFolderEntries = 500;

std::vector<BestRun> tableRows(const ScoreTable& table, const fs::path& replays)
{
    std::vector<BestRun> rows;
    for (const ScoreRun& run : table) {
        BestRun row;
        // Counted before the push, so the first run gets place 1.
        row.place = static_cast<int>(rows.size()) + 1;
        row.run = run;
        if (!run.replay.empty()) {
            row.replay = replays / run.replay;
        }
        rows.push_back(row);
    }
    return rows;
}

bool namedInTable(const ScoreTable& table, const std::string& name)
{
    return std::any_of(table.begin(), table.end(), [&](const ScoreRun& run) { return run.replay == name; });
}

// A shared replay is listed by what its first lines say of its run.
bool readSharedRow(const fs::path& file, BestRun& row)
{
    const FileContents contents = readBounded(file, replaySummaryBytes);
    if (contents.state != FileState::Read) {
        return false;
    }
    const ParsedReplay parsed = parseReplaySummary(contents.text);
    if (parsed.status != ReplayStatus::Ok) {
        return false;
    }
    // The row is filled only once the summary has parsed, so a false return leaves it as it was.
    // Its place stays 0, the mark of a shared replay.
    const ReplaySummary& summary = parsed.replay.summary;
    row.run.score = summary.score;
    row.run.basketballs = summary.basketballs;
    row.run.livesLeft = summary.livesLeft;
    row.run.won = summary.won;
    row.run.when = summary.when;
    row.run.replay = file.filename().string();
    row.replay = file;
    return true;
}

// The shared replays in `folder` that `isShared` takes, by their names.
template <typename Taken>
void addSharedRows(const fs::path& folder, Taken isShared, std::vector<BestRun>& rows)
{
    // With an error code a missing or unreadable folder does not throw: the loop ends at once and
    // adds no rows.
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    // Each entry counts towards the limit, replay or not.
    for (int seen = 0; !error && entry != fs::directory_iterator() && seen < maxFolderEntries;
         entry.increment(error), ++seen) {
        const std::string name = entry->path().filename().string();
        BestRun row;
        // The name tests come first, so only files that pass them are opened.
        if (isReplayName(name) && isShared(name) && readSharedRow(entry->path(), row)) {
            rows.push_back(row);
        }
    }
}

// Those in their own folder, and those still where they were copied until
// now, which the next game that ends moves over.
std::vector<BestRun> sharedRows(const ScoreTable& table, const fs::path& scoreFile)
{
    std::vector<BestRun> rows;
    const fs::path shared = sharedReplayFolderFor(scoreFile);
    std::error_code error;
    const bool sharedFolderMade = fs::is_directory(shared, error);
    addSharedRows(shared, [](const std::string&) { return true; }, rows);
    addSharedRows(replayFolderFor(scoreFile), [&](const std::string& name) {
        return !namedInTable(table, name) && !isLostOwnReplay(name, sharedFolderMade);
    }, rows);
    // Higher scores come first; equal scores go by file name, so their order does not hang on how
    // the file system lists a folder.
    std::sort(rows.begin(), rows.end(), [](const BestRun& a, const BestRun& b) {
        return a.run.score != b.run.score ? a.run.score > b.run.score : a.run.replay < b.run.replay;
    });
    // Cut after the sort, so the best ones stay.
    if (rows.size() > maxSharedRows) {
        rows.resize(maxSharedRows);
    }
    return rows;
}

}  // namespace

BestRuns readBestRuns(const fs::path& scoreFile)
{
    BestRuns runs;
    if (scoreFile.empty()) {
        runs.problem = "no folder for the score table";
        return runs;
    }
    const fs::path replays = replayFolderFor(scoreFile);
    ScoreTable table;
    const FileContents contents = readBounded(scoreFile, maxScoreFileBytes);
    // A missing file takes neither branch: the table stays empty and no problem is reported.
    if (contents.state == FileState::Unreadable) {
        runs.problem = contents.failure;
    } else if (contents.state == FileState::Read) {
        ParsedScores parsed = parseScores(contents.text);
        if (parsed.status == ScoreFileStatus::Ok) {
            table = std::move(parsed.table);
        } else {
            runs.problem = parsed.status == ScoreFileStatus::Newer ? "written by a newer version" : "damaged";
        }
    }
    runs.rows = tableRows(table, replays);
    const std::vector<BestRun> shared = sharedRows(table, scoreFile);
    runs.rows.insert(runs.rows.end(), shared.begin(), shared.end());
    return runs;
}
