#pragma once
// The score table on disk: one file in the player's data folder, read, merged
// and written under a lock, replaced whole so that it is never torn.

#include "scores/score_table.h"
#include "storage/whole_file.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

// The folder of the table: $XDG_DATA_HOME/marrowgate, or
// ~/.local/share/marrowgate where that is unset or empty. Nothing when
// neither variable gives an absolute folder.
std::optional<std::filesystem::path> scoreFolderFor(const char* xdgDataHome, const char* home);
// The table file for this process's environment; empty when there is none.
std::filesystem::path scoreFileFromEnvironment();
// The local date and time now, as the table writes it.
std::string localDateTimeNow();

// What entering a run found and did.
struct [[nodiscard]] EnteredRun {
    bool tableRead = false;       // the earlier runs are known
    std::optional<int> bestBefore;  // the best earlier score, when there was one
    bool newBest = false;         // this run now leads the table
    bool saved = false;           // the new table is on disk
    bool gaveUp = false;          // another program held the lock for as long as `wait` would wait
};

// Keeps one table file. Each problem is reported as one line on the given
// stream; one that would repeat at every game (a folder that cannot be
// written, a full disk, a table of a later version) only the first time.
class ScoreStore {
public:
    explicit ScoreStore(std::ostream& errors);

    // Reads the table, enters the run and writes the table back, all under
    // the lock, so that games ending at once in two processes both keep theirs.
    // A run that makes the table keeps `replay` (when given) in a file of its
    // own beside it (scores/run_replays.h); the replays of runs that fall out
    // of the table go with them, and so do replays of the game's own that no
    // run names (tidyReplays). A table that took its name counts as kept,
    // even when its folder could not be flushed after (which is said). The
    // lock is waited for as `wait` says (lockFile); given up, nothing is said.
    EnteredRun enter(const std::filesystem::path& file, const ScoreRun& run, const std::string* replay = nullptr,
                     const LockWait& wait = {});

private:
    void reportOnce(bool& reported, const std::string& line);
    // A file that took its name (`done` says which and how), and a folder
    // that could not be flushed after.
    void warnOnce(const std::string& done, const Failure& failure);
    // A damaged table goes aside, and a new one begins: true. False when it
    // stays where it is, said in a line: a link to a file that is no table of
    // ours (`text` is what it holds) is someone else's and stays untouched.
    bool setAsideDamaged(const std::filesystem::path& file, const std::string& text);

    std::ostream& errors;
    bool failureReported = false;
    bool newerReported = false;
    bool replayFailureReported = false;
    bool flushFailureReported = false;
    bool strangerReported = false;
};
