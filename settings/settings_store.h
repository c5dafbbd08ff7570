#pragma once
// The settings file on disk: one small file in the player's config folder,
// read at start, and written whole under a lock when a kept setting changes,
// over what the file holds at that moment, so that two games running at once
// neither tear it nor undo each other's changes.

#include "settings/settings_text.h"
#include "storage/whole_file.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

// $XDG_CONFIG_HOME/marrowgate/settings.conf, or ~/.config/marrowgate/settings.conf;
// empty when neither variable gives an absolute folder.
std::filesystem::path settingsFileFromEnvironment();

// What reading the settings file found.
struct ReadSettings {
    KeptSettings values;  // the file's; the defaults where it has none
    bool bad = false;     // it is no settings file, and goes aside (SettingsStore::setAsideIfBad)
};

enum class SettingsSave {
    Kept,     // the file has the changes (perhaps not yet flushed to the disk, which is said)
    NotKept,  // said in a line, once
    GaveUp,   // another program held the lock for as long as the wait would wait; nothing said
};

// Keeps one settings file. Each problem is one line on the given stream; one
// that would repeat at every change (a folder that cannot be written, a full
// disk) only the first time.
class SettingsStore {
public:
    explicit SettingsStore(std::ostream& errors);

    // The file's settings, without a lock and without writing anything: the
    // defaults where it has none. A value out of range is clamped and one not
    // understood left at its default, each with its line. A file that is no
    // settings file (corrupt, unreadable, too large) gives the defaults.
    ReadSettings read(const std::filesystem::path& file);
    // Under the lock, read again: a file that is still no settings file is
    // moved aside, never deleted, with its line.
    void setAsideIfBad(const std::filesystem::path& file, const LockWait& wait = {});

    // Writes the keys in `changed` with their values in `current`; the file's
    // other lines stay as they are on disk now. The lock is waited for as
    // `wait` says (lockFile).
    [[nodiscard]] SettingsSave save(const std::filesystem::path& file, const KeptSettings& current,
                                    const std::vector<SettingKey>& changed, const LockWait& wait = {});

private:
    void reportOnce(const std::string& line);
    // A file that took its name, and a folder that could not be flushed after.
    void warnOnce(const std::string& line);
    // The file as it stands, for a rewrite; a bad one is moved aside first.
    bool readForRewrite(const std::filesystem::path& file, ParsedSettings& onDisk);
    // Moves a bad file aside and says so; `what` says what was wrong with it.
    void keepAside(const std::filesystem::path& file, const std::string& what, const std::string& after);

    std::ostream& errors;
    bool failureReported = false;
    bool flushFailureReported = false;
};
