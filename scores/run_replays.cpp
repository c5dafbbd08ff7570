#include "scores/run_replays.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int maxNameTries = 1000;

// "2026-12-17 15:32:00" -> "2026-12-17_15-32-00"; the score alone when the
// date is unknown.
std::string nameStem(const ScoreRun& run)
{
    std::string stem;
    if (isScoreDateTime(run.when)) {
        stem = run.when;
        std::replace(stem.begin(), stem.end(), ' ', '_');
        std::replace(stem.begin(), stem.end(), ':', '-');
        stem += "_";
    }
    return stem + std::to_string(run.score);
}

bool namedIn(const ScoreTable& table, const std::string& name)
{
    return std::any_of(table.begin(), table.end(), [&](const ScoreRun& run) { return run.replay == name; });
}

}  // namespace

fs::path replayFolderFor(const fs::path& scoreFile) { return scoreFile.parent_path() / "replays"; }

FileOutcome keepReplay(const fs::path& folder, const std::string& text, const ScoreRun& run, std::string& name)
{
    if (Failure failure = makeFolders(folder); !failure.empty()) {
        return {false, "cannot make " + folder.string() + ": " + failure};
    }
    const std::string stem = nameStem(run);
    for (int n = 1; n <= maxNameTries; ++n) {
        const std::string candidate = stem + (n == 1 ? "" : "_" + std::to_string(n)) + ".replay";
        std::error_code error;
        if (fs::exists(fs::symlink_status(folder / candidate, error))) {
            continue;
        }
        FileOutcome written = replaceFile(folder / candidate, text);
        if (written.done) {
            name = candidate;
        }
        return written;
    }
    return {false, "no free name for it in " + folder.string()};
}

Failure removeDroppedReplays(const fs::path& folder, const ScoreTable& before, const ScoreTable& after)
{
    Failure failures;
    for (const ScoreRun& run : before) {
        if (run.replay.empty() || namedIn(after, run.replay)) {
            continue;
        }
        std::error_code error;
        fs::remove(folder / run.replay, error);
        if (error) {
            failures += (failures.empty() ? "" : "; ") + run.replay + ": " + error.message();
        }
    }
    return failures;
}
