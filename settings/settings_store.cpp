#include "settings/settings_store.h"

#include "storage/player_folders.h"
#include "storage/whole_file.h"

#include <optional>
#include <ostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* settingsFileName = "settings.conf";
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
    return folder ? *folder / settingsFileName : fs::path();
}

SettingsStore::SettingsStore(std::ostream& errorStream) : errors(errorStream) {}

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
    if (const Failure failure = moveAside(file, movedTo); !failure.empty()) {
        errors << "Settings: " << file.string() << ": " << what << "; it cannot be moved aside (" << failure << "); "
               << after << std::endl;
        return;
    }
    errors << "Settings: " << file.string() << ": " << what << "; moved aside to " << movedTo.string() << "; "
           << after << std::endl;
}

KeptSettings SettingsStore::load(const fs::path& file)
{
    // Without a folder there is nothing to read; a change that cannot be kept says so.
    if (file.empty()) {
        return KeptSettings{};
    }
    FileContents contents = readBounded(file, maxSettingsBytes);
    ParsedSettings parsed = contents.state == FileState::Read ? parseSettings(contents.text) : ParsedSettings{};
    if (contents.state == FileState::Missing) {
        return KeptSettings{};
    }
    if (!badFileReason(contents, parsed).empty()) {
        // Under the lock, and read again: another game may have just written a good one.
        FileDescriptor lock;
        lockFile(file.parent_path() / lockFileName, lock);
        contents = readBounded(file, maxSettingsBytes);
        parsed = contents.state == FileState::Read ? parseSettings(contents.text) : ParsedSettings{};
        const std::string reason = contents.state == FileState::Missing ? "" : badFileReason(contents, parsed);
        if (!reason.empty()) {
            keepAside(file, reason, "the game starts with the defaults");
            return KeptSettings{};
        }
    }
    for (const std::string& note : parsed.notes) {
        errors << "Settings: " << file.string() << " " << note << std::endl;
    }
    return parsed.values;
}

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
    onDisk = ParsedSettings{};
    keepAside(file, reason, "a new one begins");
    // A bad file that stays where it is must not be written over.
    return readBounded(file, maxSettingsBytes).state == FileState::Missing;
}

bool SettingsStore::save(const fs::path& file, const KeptSettings& current, const std::vector<SettingKey>& changed)
{
    const auto fail = [&](const std::string& reason) {
        reportOnce("Settings: cannot keep the settings in " + file.string() + ": " + reason +
                   "; the game plays on without keeping them");
        return false;
    };
    if (file.empty()) {
        reportOnce("Settings: no folder for the settings: neither XDG_CONFIG_HOME nor HOME is set; "
                   "the game plays on without keeping them");
        return false;
    }
    const fs::path folder = file.parent_path();
    if (const Failure failure = makeFolders(folder); !failure.empty()) {
        return fail("cannot create " + folder.string() + ": " + failure);
    }
    FileDescriptor lock;
    if (const Failure failure = lockFile(folder / lockFileName, lock); !failure.empty()) {
        return fail("cannot lock it: " + failure);
    }
    ParsedSettings onDisk;
    if (!readForRewrite(file, onDisk)) {
        return false;
    }
    KeptSettings values = onDisk.values;
    for (const SettingKey key : changed) {
        copySetting(values, current, key);
    }
    if (const Failure failure = replaceFile(file, formatSettings(onDisk, clampedSettings(values), changed));
        !failure.empty()) {
        return fail(failure);
    }
    return true;
}
