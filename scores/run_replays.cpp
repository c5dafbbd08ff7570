/*
 * Writes replay files into a folder beside the score file and sorts that folder when the score
 * table changes. keepReplay names a file after the run's date and score and hands the name back.
 * tidyReplays compares the folder with the tables before and after: files the new table names
 * stay, files that only the old one names are deleted, and others are mostly moved to the shared
 * folder. Whether that folder exists yet decides the fate of an unlisted file with a game-style
 * name, so it is gathered under another name and renamed last.
 */
#include "scores/run_replays.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int maxNameTries = 1000;
// A folder of thousands of files is tidied a thousand at a time, one game after another.
constexpr int maxTidiedEntries = 1000;
constexpr std::string_view replayEnding = ".replay";
// Where the shared replays are gathered until all of them are in, so that a
// crash half way leaves no folder of shared replays that lacks some.
constexpr const char* stagingName = "shared.new";

// "2026-12-17 15:32:00" -> "2026-12-17_15-32-00".
std::string dateStem(const std::string& when)
{
    std::string stem = when;
    std::replace(stem.begin(), stem.end(), ' ', '_');
    std::replace(stem.begin(), stem.end(), ':', '-');
    return stem;
}

// The date and time and the score; the score alone when the date is unknown.
std::string nameStem(const ScoreRun& run)
{
    return (isScoreDateTime(run.when) ? dateStem(run.when) + "_" : std::string()) + std::to_string(run.score);
}

bool isNumber(std::string_view text)
{
    // The cast matters: isdigit is undefined for the negative values a plain char can hold.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool namedIn(const ScoreTable& table, const std::string& name)
{
    return std::any_of(table.begin(), table.end(), [&](const ScoreRun& run) { return run.replay == name; });
}

// lstat does not follow links, so a symbolic link is not regular here and tidying leaves it where
// it is.
bool isRegularFile(const fs::path& file)
{
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// `name`, then name_2.replay, name_3.replay ...
std::string numbered(const std::string& name, int count)
{
    if (count == 1) {
        return name;
    }
    // The name must end in .replay, as that many characters are cut off unchecked: 120.replay with
    // count 3 becomes 120_3.replay.
    return name.substr(0, name.size() - replayEnding.size()) + "_" + std::to_string(count) + std::string(replayEnding);
}

// Moves a shared replay into `folder` under its own name, or a numbered one
// where a file there has it.
Failure moveShared(const fs::path& file, const fs::path& folder)
{
    const std::string name = file.filename().string();
    // Only a taken name leads to another try; any other failure ends the loop at once.
    for (int count = 1; count <= maxNameTries; ++count) {
        Failure failure;
        switch (moveWithoutReplacing(file, folder / numbered(name, count), failure)) {
        case Move::Done:
            return {};
        case Move::Failed:
            return name + ": " + failure;
        case Move::NameTaken:
            break;
        }
    }
    return name + ": no free name for it in " + folder.string();
}

void addFailure(Failure& failures, const Failure& failure)
{
    if (!failure.empty()) {
        failures += (failures.empty() ? "" : "; ") + failure;
    }
}

}  // namespace

fs::path replayFolderFor(const fs::path& scoreFile) { return scoreFile.parent_path() / "replays"; }

fs::path sharedReplayFolderFor(const fs::path& scoreFile) { return replayFolderFor(scoreFile) / "shared"; }

bool isOwnReplayName(std::string_view name)
{
    if (name.size() <= replayEnding.size() || name.substr(name.size() - replayEnding.size()) != replayEnding) {
        return false;
    }
    std::string_view rest = name.substr(0, name.size() - replayEnding.size());
    constexpr std::size_t dateLength = 19;  // 2026-12-17_15-32-00
    // The separators are overwritten before the date is checked, so the comparison with dateStem
    // makes sure the name really had '_' and '-' there. A date that fails stays in place, and its
    // dashes then fail the number test below.
    if (rest.size() > dateLength && rest[dateLength] == '_') {
        std::string when(rest.substr(0, dateLength));
        when[10] = ' ';
        when[13] = ':';
        when[16] = ':';
        if (isScoreDateTime(when) && dateStem(when) == rest.substr(0, dateLength)) {
            rest.remove_prefix(dateLength + 1);
        }
    }
    if (!rest.empty() && rest.front() == '-') {
        rest.remove_prefix(1);
    }
    // What is left must be a score, perhaps with a count: 120 and 120_2 pass, 120_2_3 does not,
    // because 2_3 is no number.
    const std::size_t count = rest.find('_');
    return isNumber(rest.substr(0, count)) && (count == std::string_view::npos || isNumber(rest.substr(count + 1)));
}

// Before the shared folder exists, a game-style name proves nothing, since a shared replay may
// carry one too; such a file is then moved, not deleted.
bool isLostOwnReplay(std::string_view name, bool sharedFolderMade) { return sharedFolderMade && isOwnReplayName(name); }

FileOutcome keepReplay(const fs::path& folder, const std::string& text, const ScoreRun& run, std::string& name)
{
    if (Failure failure = makeFolders(folder); !failure.empty()) {
        return {false, "cannot make " + folder.string() + ": " + failure};
    }
    const std::string stem = nameStem(run);
    for (int n = 1; n <= maxNameTries; ++n) {
        const std::string candidate = numbered(stem + std::string(replayEnding), n);
        std::error_code error;
        // symlink_status looks at the link itself, so a dangling link also counts as a taken name.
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

Failure tidyReplays(const fs::path& scoreFile, const ScoreTable& before, const ScoreTable& after)
{
    const fs::path replays = replayFolderFor(scoreFile);
    const fs::path shared = sharedReplayFolderFor(scoreFile);
    std::error_code error;
    if (!fs::is_directory(replays, error)) {
        return {};
    }
    const bool sharedFolderMade = fs::is_directory(shared, error);
    const fs::path gathering = sharedFolderMade ? shared : replays / stagingName;
    Failure failures;
    // Files are sorted into two lists first and touched only after the walk, because changing a
    // folder while iterating over it may or may not show in the iteration.
    std::vector<fs::path> lostFiles;
    std::vector<fs::path> sharedFiles;
    fs::directory_iterator entry(replays, error);
    for (int seen = 0; !error && entry != fs::directory_iterator() && seen < maxTidiedEntries;
         entry.increment(error), ++seen) {
        const fs::path file = entry->path();
        const std::string name = file.filename().string();
        if (!isReplayName(name) || namedIn(after, name) || !isRegularFile(file)) {
            continue;
        }
        const bool lost = namedIn(before, name) || isLostOwnReplay(name, sharedFolderMade);
        (lost ? lostFiles : sharedFiles).push_back(file);
    }
    for (const fs::path& file : lostFiles) {
        std::error_code removing;
        // A file that is already gone sets no error, so it is not reported as a failure.
        fs::remove(file, removing);
        addFailure(failures, removing ? file.filename().string() + ": " + removing.message() : Failure());
    }
    // The first tidying makes the folder even with nothing to share, because its existence is what
    // later calls go by. After a failure the gathering folder keeps its temporary name and the
    // next call carries on with it.
    if (!sharedFolderMade || !sharedFiles.empty()) {
        if (Failure failure = makeFolders(gathering); !failure.empty()) {
            addFailure(failures, "cannot make " + gathering.string() + ": " + failure);
            return failures;
        }
    }
    for (const fs::path& file : sharedFiles) {
        addFailure(failures, moveShared(file, gathering));
    }
    // Every shared replay is in: the folder takes its name, and from now on
    // a replay with a name of the game's own in the replays folder is the game's.
    if (!sharedFolderMade && failures.empty() && ::rename(gathering.c_str(), shared.c_str()) != 0) {
        addFailure(failures, "cannot make " + shared.string() + ": " + std::generic_category().message(errno));
    }
    return failures;
}
