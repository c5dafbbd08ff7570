/*
 * Enters one run into the table file as a single transaction under a lock file: read, parse,
 * insert, write the replay, replace the table, tidy the replays. Each step that fails before the
 * table is replaced returns early with `saved` false, and a replay already written is removed
 * again. The store itself keeps no table between calls, only the flags that say which kinds of
 * trouble were already told.
 */
#include "scores/score_store.h"

#include "scores/run_replays.h"
#include "storage/player_folders.h"
#include "storage/whole_file.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

std::optional<fs::path> scoreFolderFor(const char* xdgDataHome, const char* home)
{
    return playerFolderFor(PlayerFolder::Data, xdgDataHome, home);
}

fs::path scoreFileFromEnvironment()
{
    const std::optional<fs::path> folder = playerFolder(PlayerFolder::Data);
    // An empty path stands for no folder, which enter tests before it touches the disk.
    return folder ? *folder / "scores.txt" : fs::path();
}

std::string localDateTimeNow() { return localTimeText("%Y-%m-%d %H:%M:%S"); }

ScoreStore::ScoreStore(std::ostream& errorStream) : errors(errorStream) {}

void ScoreStore::reportOnce(bool& reported, const std::string& line)
{
    if (!reported) {
        errors << line << std::endl;
        reported = true;
    }
}

void ScoreStore::warnOnce(const std::string& done, const Failure& failure)
{
    reportOnce(flushFailureReported, "Scores: " + done + ", but its folder could not be flushed to the disk: " + failure);
}

EnteredRun ScoreStore::enter(const fs::path& file, const ScoreRun& run, const std::string* replay, const LockWait& wait)
{
    EnteredRun result;
    // Returns the result as far as it has got: after a failed write, tableRead and even newBest
    // may be set, so callers must look at `saved` first. All these reasons share one flag, so the
    // first one told silences the others.
    const auto fail = [&](const std::string& reason) {
        reportOnce(failureReported, "Scores: cannot keep the table in " + file.string() + ": " + reason);
        return result;
    };
    if (file.empty()) {
        reportOnce(failureReported, "Scores: no folder for the score table: neither XDG_DATA_HOME nor HOME is set");
        return result;
    }
    const fs::path folder = file.parent_path();
    // The lock file lies in this folder, so the folder has to exist before the lock can be taken.
    if (const Failure failure = makeFolders(folder); !failure.empty()) {
        return fail("cannot create " + folder.string() + ": " + failure);
    }
    FileDescriptor lock;
    if (const Locking locking = lockFile(folder / "scores.lock", lock, wait); locking.state != Locking::Held) {
        // Given up as the game quits, which says so in a line of its own.
        result.gaveUp = locking.state == Locking::GaveUp;
        return result.gaveUp ? result : fail("cannot lock it: " + locking.failure);
    }

    const FileContents contents = readBounded(file, maxScoreFileBytes);
    if (contents.state == FileState::Unreadable) {
        return fail(contents.failure);
    }
    // Stays empty when there was no file to read or a damaged one was moved aside; the run then
    // begins a new table.
    ScoreTable table;
    if (contents.state == FileState::Read) {
        ParsedScores parsed = parseScores(contents.text);
        // A later version's table is neither moved nor overwritten, so its runs are still there
        // for the game that can read them.
        if (parsed.status == ScoreFileStatus::Newer) {
            reportOnce(newerReported, "Scores: " + file.string() +
                                          " is from a newer version of the game; left as it is, no score is kept");
            return result;
        }
        if (parsed.status == ScoreFileStatus::Corrupt && !setAsideDamaged(file, contents.text)) {
            return result;
        }
        if (parsed.status == ScoreFileStatus::Ok) {
            table = std::move(parsed.table);
        }
    }

    result.tableRead = true;
    // Taken before enterRun, which may put this run in front. In an empty table the run gets place
    // 0, so it is a new best with no best before.
    if (!table.empty()) {
        result.bestBefore = table.front().score;
    }
    // tidyReplays compares this copy with the new table to find the replays whose runs fell out.
    const ScoreTable before = table;
    const int place = enterRun(table, run);
    // Equal scores keep the earlier run ahead, so only a higher score leads.
    result.newBest = place == 0;
    const fs::path replays = replayFolderFor(file);
    std::string replayName;
    // Starts as done, so a run without a replay, or one that missed the table, reports no replay
    // trouble.
    FileOutcome replayKept{true, {}};
    if (place >= 0 && replay != nullptr) {
        replayKept = keepReplay(replays, *replay, run, replayName);
        // When the replay could not be written the name is still empty, and the run is kept
        // without one.
        table[static_cast<std::size_t>(place)].replay = replayName;
    }
    // Where no table names the new replay, it goes again.
    const auto dropNewReplay = [&] {
        if (!replayName.empty()) {
            std::error_code ignored;
            fs::remove(replays / replayName, ignored);
        }
    };
    // Parsed again before anything is replaced: a score of 1000000000, for one, has ten digits,
    // and the parser takes nine at most.
    const std::string text = formatScores(table);
    // What would not read back would cost the player every run at the next
    // start, moved aside as a corrupt table: the old table stays instead.
    if (const ParsedScores written = parseScores(text); written.status != ScoreFileStatus::Ok || written.table != table) {
        dropNewReplay();
        const char* why = isScoreDateTime(run.when) ? "the new table would not read back"
                                                    : "the run's date and time could not be told";
        return fail(std::string(why) + "; the old table is left as it is");
    }
    const FileOutcome written = replaceFile(file, text);
    if (!written.done) {
        dropNewReplay();
        return fail(written.failure);
    }
    result.saved = true;
    // Said only of a table that was kept: a full disk costs one line, the table's.
    if (written.flushFailed()) {
        warnOnce("the table in " + file.string() + " is written", written.failure);
    } else if (replayKept.flushFailed()) {
        warnOnce("the replay " + (replays / replayName).string() + " is written", replayKept.failure);
    }
    if (!replayKept.done) {
        reportOnce(replayFailureReported, "Scores: cannot keep the replay of the run: " + replayKept.failure);
    }
    // Comes last because until the new table is on disk the old one still names the replays that
    // go here. A failure here leaves the run saved.
    if (const Failure failure = tidyReplays(file, before, table); !failure.empty()) {
        reportOnce(replayFailureReported, "Scores: cannot tidy the replays in " + replays.string() + ": " + failure);
    }
    return result;
}

bool ScoreStore::setAsideDamaged(const fs::path& file, const std::string& text)
{
    // A link may point anywhere: what does not even begin as a table of ours
    // is someone else's file, which is never moved.
    fs::path target;
    std::error_code error;
    // All three must hold for the file to stay: a plain file is moved aside whatever it holds, and
    // so is a link whose text begins as a table or whose target cannot be found out.
    if (fs::is_symlink(fs::symlink_status(file, error)) && !beginsAsScoreTable(text) &&
        finalTarget(file, target).empty()) {
        reportOnce(strangerReported, "Scores: " + file.string() + " links to " + target.string() +
                                         ", which is no score table of this game; it is left as it is, and no score "
                                         "is kept");
        return false;
    }
    fs::path movedTo;
    const FileOutcome moved = moveAside(file, movedTo);
    if (!moved.done) {
        reportOnce(failureReported, "Scores: cannot keep the table in " + file.string() +
                                        ": it is no score table and cannot be moved aside: " + moved.failure);
        return false;
    }
    // Written without reportOnce, so every table moved aside gets its own line saying where it
    // went.
    errors << "Scores: " << file.string() << " is no score table; moved aside to " << movedTo.string()
           << ", a new table begins" << std::endl;
    if (moved.flushFailed()) {
        warnOnce(file.string() + " is moved aside to " + movedTo.string(), moved.failure);
    }
    return true;
}
