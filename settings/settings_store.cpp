/*
 * Reads the settings file without a lock, and moves or replaces it only under one. A save creates
 * the folder, takes the lock, reads the file afresh, lays the changed keys over what it found and
 * replaces the whole file, in that order, so that another game's changes are merged and not lost.
 * A file that is no settings file is moved aside first, and stays untouched when that fails. Two
 * flags, shared by all calls on a store, keep repeated failures down to one line each.
 */
#include "settings/settings_store.h"

#include "storage/player_folders.h"
#include "storage/whole_file.h"

#include <optional>
#include <ostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* settingsFileName = "settings.conf";
// The lock is on a file of its own, as settings.conf itself is moved aside and replaced while the
// lock is held.
constexpr const char* lockFileName = "settings.lock";

// What is wrong with a file that was found, or nothing when it is a settings file.
std::string badFileReason(const FileContents& contents, const ParsedSettings& parsed)
{
    if (contents.state == FileState::Unreadable) {
        return "it cannot be read: " + contents.failure;
    }
    return parsed.corrupt ? "it is no settings file: " + parsed.problem : std::string();
}

}  // namespace

fs::path settingsFileFromEnvironment()
{
    const std::optional<fs::path> folder = playerFolder(PlayerFolder::Config);
    // The empty path is the sign for no folder; read and save both test for it before they touch
    // the disk.
    return folder ? *folder / settingsFileName : fs::path();
}

SettingsStore::SettingsStore(std::ostream& errorStream) : errors(errorStream) {}

// One flag serves all reasons and is not reset by a later success: after a folder that cannot be
// created, a full disk goes unreported.
void SettingsStore::reportOnce(const std::string& line)
{
    if (!failureReported) {
        errors << line << std::endl;
        failureReported = true;
    }
}

void SettingsStore::keepAside(const fs::path& file, const std::string& what, const std::string& after)
{
    fs::path movedTo;
    const FileOutcome moved = moveAside(file, movedTo);
    if (!moved.done) {
        errors << "Settings: " << file.string() << ": " << what << "; it cannot be moved aside (" << moved.failure
               << "); " << after << std::endl;
        return;
    }
    errors << "Settings: " << file.string() << ": " << what << "; moved aside to " << movedTo.string() << "; "
           << after << std::endl;
    // The move itself is done here, so the line above stands and this is a warning on top of it.
    if (moved.flushFailed()) {
        warnOnce("Settings: " + movedTo.string() + " is moved aside, but its folder could not be flushed to the disk: " +
                 moved.failure);
    }
}

// Has a flag apart from reportOnce's, so that a flush warning does not silence the first line
// about settings that are not kept.
void SettingsStore::warnOnce(const std::string& line)
{
    if (!flushFailureReported) {
        errors << line << std::endl;
        flushFailureReported = true;
    }
}

ReadSettings SettingsStore::read(const fs::path& file)
{
    // Without a folder there is nothing to read; a change that cannot be kept says so.
    if (file.empty()) {
        return {};
    }
    const FileContents contents = readBounded(file, maxSettingsBytes);
    if (contents.state == FileState::Missing) {
        return {};
    }
    const ParsedSettings parsed = contents.state == FileState::Read ? parseSettings(contents.text) : ParsedSettings{};
    if (!badFileReason(contents, parsed).empty()) {
        // No line is written here: setAsideIfBad reads the file again and gives the reason if it
        // is still bad.
        return {KeptSettings{}, true};
    }
    for (const std::string& note : parsed.notes) {
        errors << "Settings: " << file.string() << " " << note << std::endl;
    }
    return {parsed.values, false};
}

void SettingsStore::setAsideIfBad(const fs::path& file, const LockWait& wait)
{
    FileDescriptor lock;
    const Locking locking = lockFile(file.parent_path() / lockFileName, lock, wait);
    if (locking.state == Locking::GaveUp) {
        return;
    }
    // Read again: another game may have just written a good one.
    const FileContents contents = readBounded(file, maxSettingsBytes);
    const ParsedSettings parsed = contents.state == FileState::Read ? parseSettings(contents.text) : ParsedSettings{};
    // A file that is gone needs no moving, so it counts as having no reason.
    const std::string reason = contents.state == FileState::Missing ? "" : badFileReason(contents, parsed);
    if (reason.empty()) {
        return;
    }
    // Looked at after the reason, so that a failed lock is passed over when the file has turned
    // out good.
    if (locking.state == Locking::Failed) {
        errors << "Settings: " << file.string() << ": " << reason << "; it cannot be locked to move it aside ("
               << locking.failure << "); the game starts with the defaults" << std::endl;
        return;
    }
    keepAside(file, reason, "the game starts with the defaults");
}

// True means that the file may be replaced; onDisk then holds its lines, or none when a new file
// is to begin.
bool SettingsStore::readForRewrite(const fs::path& file, ParsedSettings& onDisk)
{
    const FileContents contents = readBounded(file, maxSettingsBytes);
    onDisk = contents.state == FileState::Read ? parseSettings(contents.text) : ParsedSettings{};
    if (contents.state == FileState::Missing) {
        return true;
    }
    const std::string reason = badFileReason(contents, onDisk);
    if (reason.empty()) {
        return true;
    }
    // The reason was taken before this, which wipes the problem it was made from.
    onDisk = ParsedSettings{};
    keepAside(file, reason, "a new one begins");
    // A bad file that stays where it is must not be written over.
    return readBounded(file, maxSettingsBytes).state == FileState::Missing;
}

SettingsSave SettingsStore::save(const fs::path& file, const KeptSettings& current,
                                 const std::vector<SettingKey>& changed, const LockWait& wait)
{
    const auto fail = [&](const std::string& reason) {
        reportOnce("Settings: cannot keep the settings in " + file.string() + ": " + reason +
                   "; the game plays on without keeping them");
        return SettingsSave::NotKept;
    };
    if (file.empty()) {
        reportOnce("Settings: no folder for the settings: neither XDG_CONFIG_HOME nor HOME is set; "
                   "the game plays on without keeping them");
        return SettingsSave::NotKept;
    }
    const fs::path folder = file.parent_path();
    // The folder comes before the lock, whose file lies in it.
    if (const Failure failure = makeFolders(folder); !failure.empty()) {
        return fail("cannot create " + folder.string() + ": " + failure);
    }
    FileDescriptor lock;
    if (const Locking locking = lockFile(folder / lockFileName, lock, wait); locking.state != Locking::Held) {
        // Given up as the game quits, which says so in a line of its own.
        return locking.state == Locking::GaveUp ? SettingsSave::GaveUp : fail("cannot lock it: " + locking.failure);
    }
    ParsedSettings onDisk;
    if (!readForRewrite(file, onDisk)) {
        // keepAside has already written its line about the file that could not be moved.
        return SettingsSave::NotKept;
    }
    KeptSettings values = onDisk.values;
    // If another game has written volume = 40 and the sound was switched here, volume is not in
    // changed and stays 40.
    for (const SettingKey key : changed) {
        copySetting(values, current, key);
    }
    const FileOutcome written = replaceFile(file, formatSettings(onDisk, clampedSettings(values), changed));
    if (!written.done) {
        return fail(written.failure);
    }
    if (written.flushFailed()) {
        warnOnce("Settings: the settings in " + file.string() +
                 " are written, but their folder could not be flushed to the disk: " + written.failure);
    }
    return SettingsSave::Kept;
}
