// The settings file on disk: a bad file costs the player nothing (it is moved
// aside, never deleted, and the game starts with the defaults), a folder that
// cannot be written is said once, and two games writing at once neither tear
// the file nor undo each other's change. Every file lies in a temporary folder.
#include "settings/settings_store.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/held_lock.h"
#include "support/store_faults.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Saves and loads settings.conf through SettingsStore and judges the outcome by the values read
// back, the bytes on disk and the lines in the errors stream. Each test gets its own folder,
// stream and store from the fixture. Its load() reads the file and sets it aside when the read
// calls it bad, and setAside() then shows what lies beside the file. Later tests add a second
// store, a second thread or a fault that lasts as long as an object lives. modeOf gives the
// permission bits, or 0 when stat fails, so a missing folder cannot pass for one with mode 0700 or
// 0755.
mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // The order of these members matters, as they are built from top to bottom: folder needs temp,
    // file needs folder, and store is handed errors.
    TempDir temp;
    const fs::path folder = temp.path() / "config" / "marrowgate";
    const fs::path file = folder / "settings.conf";
    std::ostringstream errors;
    SettingsStore store{errors};

    std::vector<std::string> errorLines() const { return linesOf(errors.str()); }

    // As a start reads it: a bad file goes aside.
    KeptSettings load()
    {
        // Reading and moving aside are two calls. The values come from the read, so they are still
        // at hand after the file has been moved.
        const ReadSettings read = store.read(file);
        if (read.bad) {
            store.setAsideIfBad(file);
        }
        return read.values;
    }

    // Everything in the folder but the file, its lock and its temporary file.
    std::vector<fs::path> setAside() const
    {
        // The folder must exist by now, since directory_iterator throws on a missing one. The
        // callers have written or saved a file there first.
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name != "settings.conf" && name != "settings.lock" && name != "settings.conf.new") {
                names.push_back(entry.path());
            }
        }
        return names;
    }
};

TEST_F(SettingsStoreTest, NoFileGivesTheDefaultsAndLeavesNothingBehind)
{
    const KeptSettings loaded = load();
    EXPECT_TRUE(differingSettings(KeptSettings{}, loaded).empty());
    EXPECT_EQ(errors.str(), "");
    // The parent is checked, not just the file: a start that only reads must not create the config
    // folders either.
    EXPECT_FALSE(fs::exists(temp.path() / "config"));
}

TEST_F(SettingsStoreTest, EveryKeptSettingComesBackFromTheFile)
{
    KeptSettings chosen;
    chosen.soundOn = false;
    chosen.volume = 40;
    chosen.fullScreen = true;
    chosen.windowWidth = 800;
    chosen.windowHeight = 600;
    chosen.mouseSpeed = 0.5;
    chosen.padDeadZone = 0.3;
    ASSERT_EQ(store.save(file, chosen, allSettingKeys()), SettingsSave::Kept);
    const KeptSettings loaded = load();
    // differingSettings compares the values as the file would show them, so a number that changed
    // in its third decimal would not count here.
    EXPECT_TRUE(differingSettings(chosen, loaded).empty());
    EXPECT_EQ(errors.str(), "");
    EXPECT_TRUE(setAside().empty());
}

TEST_F(SettingsStoreTest, ABadFileIsMovedAsideWholeAndTheGameStartsWithTheDefaults)
{
    // The first case has a good line before the bad one, and its volume of 40 must still not be
    // used. The comment of the second is 20003 bytes with its marks and newline, over 16 KiB. The
    // third gives its length, 12 characters and the NUL, because a string built from the bare
    // literal would stop at the NUL.
    const struct {
        const char* what;
        std::string text;
        std::string reason;
    } cases[] = {
        {"cut into by something else", "volume = 40\n\x01\x02\x03\n",
         "it is no settings file: line 2 is not key = value"},
        {"too large", "# " + std::string(20000, 'x') + "\n", "it is no settings file: it is larger than 16 KiB"},
        {"a NUL byte", std::string("sound = off\n\0", 13), "it is no settings file: it holds a NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The stream and the store are shared by the cases, so the text is emptied to leave just
        // this case's line for the check below.
        errors.str("");
        temp.write("config/marrowgate/settings.conf", c.text);
        const KeptSettings loaded = load();
        EXPECT_TRUE(differingSettings(KeptSettings{}, loaded).empty());
        EXPECT_FALSE(fs::exists(file));
        const std::vector<fs::path> aside = setAside();
        ASSERT_EQ(aside.size(), 1u);
        // The moved file must hold the same bytes, including the control characters and the NUL,
        // so that the player can still rescue something from it.
        EXPECT_EQ(readAll(aside.front()), c.text);
        EXPECT_EQ(errorLines(), std::vector<std::string>{"Settings: " + file.string() + ": " + c.reason +
                                                         "; moved aside to " + aside.front().string() +
                                                         "; the game starts with the defaults"});
        // Without this the next case would find two files aside and fail its count of one.
        fs::remove(aside.front());
    }
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNamedWithTheReason)
{
    // A folder where the file should be: root may read any file, but not a folder as one.
    fs::create_directories(file);
    const KeptSettings loaded = load();
    EXPECT_TRUE(differingSettings(KeptSettings{}, loaded).empty());
    const std::vector<std::string> lines = errorLines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind from position 0 matches at the start alone. What the line says after the semicolon is
    // left open.
    EXPECT_EQ(lines[0].rfind("Settings: " + file.string() + ": it cannot be read: not a regular file; ", 0), 0u)
        << lines[0];
    EXPECT_TRUE(fs::is_directory(file)) << "never deleted";
}

TEST_F(SettingsStoreTest, ValuesOutOfRangeAreClampedEachWithALineAndTheFileStays)
{
    // Two values out of range and one good one: 400 comes down to 100, 0.01 goes up to 0.25, and
    // sound = off is taken as it stands without a line of its own.
    const std::string text = "volume = 400\nmouse_speed = 0.01\nsound = off\n";
    temp.write("config/marrowgate/settings.conf", text);
    const KeptSettings loaded = load();
    EXPECT_EQ(loaded.volume, 100);
    EXPECT_DOUBLE_EQ(loaded.mouseSpeed, 0.25);
    EXPECT_FALSE(loaded.soundOn);
    const std::string named = "Settings: " + file.string();
    EXPECT_EQ(errorLines(),
              (std::vector<std::string>{
                  named + " line 1: volume = 400 is out of range (0 to 100); 100 is used",
                  named + " line 2: mouse_speed = 0.01 is out of range (0.25 to 3.00); 0.25 is used"}));
    // A clamped value is corrected in memory. Reading must not write the correction back over what
    // the player typed.
    EXPECT_EQ(readAll(file), text);
}

TEST_F(SettingsStoreTest, ASaveWritesOnlyWhatChangedOverWhatTheFileHoldsNow)
{
    KeptSettings mine;
    mine.volume = 70;
    // This first save creates the file with a line for every setting, so the full_screen = on
    // appended below is a second line for that key, and the last one counts.
    ASSERT_EQ(store.save(file, mine, {SettingKey::Volume}), SettingsSave::Kept);
    // Another game, or the player, changes other lines meanwhile.
    const std::string edited = readAll(file) + "# mine\nfull_screen = on\nfuture_key = 7\n";
    temp.write("config/marrowgate/settings.conf", edited);
    mine.soundOn = false;
    // mine still has fullScreen false, and the save names Sound alone. It has to start from the
    // file as it is now: writing the whole of mine would turn the full screen off again.
    ASSERT_EQ(store.save(file, mine, {SettingKey::Sound}), SettingsSave::Kept);

    const std::string text = readAll(file);
    EXPECT_NE(text.find("# mine\nfull_screen = on\nfuture_key = 7\n"), std::string::npos) << text;
    const KeptSettings loaded = load();
    EXPECT_FALSE(loaded.soundOn);
    EXPECT_EQ(loaded.volume, 70);
    EXPECT_TRUE(loaded.fullScreen);
    EXPECT_EQ(errors.str(), "");
}

TEST_F(SettingsStoreTest, ABadFileFoundAtASaveIsMovedAsideAndANewOneBegins)
{
    temp.write("config/marrowgate/settings.conf", "garbage\n");
    KeptSettings mine;
    mine.volume = 10;
    ASSERT_EQ(store.save(file, mine, {SettingKey::Volume}), SettingsSave::Kept);
    ASSERT_EQ(setAside().size(), 1u);
    EXPECT_EQ(readAll(setAside().front()), "garbage\n");
    const KeptSettings loaded = load();
    EXPECT_EQ(loaded.volume, 10);
    // Nothing of the bad file flows into the new one. Volume is the one setting that differs from
    // the defaults.
    EXPECT_TRUE(differingSettings(KeptSettings{}, loaded) == std::vector<SettingKey>{SettingKey::Volume});
    // One line in all, so the load after the save found a good file and had nothing to say.
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("; a new one begins"), std::string::npos);
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeMadeIsSaidOnceAndNothingElseHappens)
{
    // A file where the config folder should be stops root too.
    temp.write("config", "not a folder");
    KeptSettings mine;
    // Three saves through the same store fail alike, and each returns NotKept, but the complaint
    // is expected once. The store has to remember that it has spoken.
    for (int volume = 10; volume <= 30; volume += 10) {
        mine.volume = volume;
        EXPECT_EQ(store.save(file, mine, {SettingKey::Volume}), SettingsSave::NotKept);
    }
    EXPECT_EQ(errorLines(), std::vector<std::string>{"Settings: cannot keep the settings in " + file.string() +
                                                     ": cannot create " + folder.string() +
                                                     ": Not a directory; the game plays on without keeping them"});
    EXPECT_EQ(readAll(temp.path() / "config"), "not a folder");
}

TEST_F(SettingsStoreTest, FoldersASaveMakesAreThePlayersAloneAndFoldersThatWereThereKeepTheirMode)
{
    // The mode is set here so that the check does not hang on the umask, and 0755 differs from the
    // 0700 expected of the new folders.
    ASSERT_EQ(::chmod(temp.path().c_str(), 0755), 0);
    KeptSettings mine;
    mine.volume = 10;
    ASSERT_EQ(store.save(file, mine, {SettingKey::Volume}), SettingsSave::Kept) << errors.str();
    EXPECT_EQ(modeOf(temp.path()), 0755u);
    for (const fs::path& made : {temp.path() / "config", folder}) {
        EXPECT_EQ(modeOf(made), 0700u) << made;
    }
}

TEST_F(SettingsStoreTest, TwoGamesSavingAtOnceKeepBothChangesAndNeverTearTheFile)
{
    constexpr int saves = 60;
    // Each thread has its own store and stream, as two programs would. They share the file and its
    // lock, and the lambda's captures stay valid because both threads are joined before the test
    // ends.
    const auto game = [&](SettingKey key, int seed) {
        std::ostringstream quiet;
        SettingsStore own(quiet);
        KeptSettings mine;
        for (int i = 0; i < saves; ++i) {
            // Both settings change in each game's copy, though it saves one key. A save that wrote
            // the other value too would spoil the other game's setting and show in the final
            // numbers.
            mine.volume = (seed + i) % 101;
            mine.windowWidth = 320 + seed + i;
            EXPECT_EQ(own.save(file, mine, {key}), SettingsSave::Kept);
        }
        EXPECT_EQ(quiet.str(), "");
    };
    std::thread first(game, SettingKey::Volume, 3);
    std::thread second(game, SettingKey::WindowWidth, 500);
    first.join();
    second.join();

    const ParsedSettings read = parseSettings(readAll(file));
    ASSERT_FALSE(read.corrupt) << read.problem;
    // Each game's last save must survive: (3 + 59) % 101 = 62 for the volume, and 320 + 500 + 59 =
    // 879 for the width.
    EXPECT_EQ(read.values.volume, (3 + saves - 1) % 101);
    EXPECT_EQ(read.values.windowWidth, 320 + 500 + saves - 1);
    // As many lines as a fresh file has: 120 saves replaced lines in place and appended no
    // duplicates.
    EXPECT_EQ(linesOf(readAll(file)).size(), linesOf(formatSettings(ParsedSettings{}, KeptSettings{}, {})).size());
    EXPECT_TRUE(setAside().empty());
    EXPECT_FALSE(fs::exists(file.string() + ".new"));
}

// A fault of the store while a change is saved: a file that took its name
// is kept, whatever the disk says after, and one that did not is said so. A
// lock held elsewhere is waited for as the caller says, here three tries.
TEST_F(SettingsStoreTest, WhatAFaultOfTheStoreCostsASave)
{
    const struct {
        const char* what;
        // Builds the fault as an object that lasts while the pointer is held. A shared_ptr<void>
        // still runs the real type's destructor, so unlike types fit in one table. The lock file's
        // path matters to the last case alone.
        std::function<std::shared_ptr<void>(const fs::path& lockFile)> fault;
        SettingsSave saved;
        std::string line;  // none when empty
    } faults[] = {
        {"the folder's flush fails after the rename",
         [](const fs::path&) { return std::make_shared<FailingFolderFlush>(); }, SettingsSave::Kept,
         "Settings: the settings in FILE are written, but their folder could not be flushed to the disk: " +
             std::string(std::strerror(EIO))},
        {"the disk fills up while the file is written",
         [](const fs::path&) { return std::make_shared<FileSizeLimit>(16); }, SettingsSave::NotKept,
         "Settings: cannot keep the settings in FILE: " + std::string(std::strerror(EFBIG)) +
             "; the game plays on without keeping them"},
        {"another program holds the lock and the wait gives up",
         [](const fs::path& lockFile) { return std::make_shared<HeldLock>(lockFile); }, SettingsSave::GaveUp, ""},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.what);
        fs::remove_all(folder);
        KeptSettings mine;
        mine.volume = 10;
        {
            // The file to be spoiled is first written without a fault, through a store of its own,
            // so that there is a volume of 10 to fall back on.
            std::ostringstream quiet;
            ASSERT_EQ(SettingsStore(quiet).save(file, mine, {SettingKey::Volume}), SettingsSave::Kept);
        }
        const std::string before = readAll(file);
        errors.str("");
        // A new store for each case, since one that has already complained might keep silent about
        // the next fault.
        SettingsStore fresh(errors);
        mine.volume = 70;
        SettingsSave saved = SettingsSave::NotKept;
        int tries = 0;
        {
            // The inner block ends the fault before the checks, which read the file again.
            const std::shared_ptr<void> faulty = fault.fault(folder / "settings.lock");
            // The callback is asked whether to go on waiting. It says yes at 1 and 2 and no at 3,
            // so a lock that stays held ends the save after three questions.
            saved = fresh.save(file, mine, {SettingKey::Volume}, [&] { return ++tries < 3; });
        }
        EXPECT_EQ(saved, fault.saved);
        const bool kept = fault.saved == SettingsSave::Kept;
        EXPECT_EQ(parseSettings(readAll(file)).values.volume, kept ? 70 : 10);
        if (!kept) {
            EXPECT_EQ(readAll(file), before);
        }
        // An empty line marks the case of the held lock. In the others the lock is free and the
        // callback must not be asked at all.
        EXPECT_EQ(tries, fault.line.empty() ? 3 : 0);
        std::string line = fault.line;
        if (!line.empty()) {
            line.replace(line.find("FILE"), 4, file.string());
        }
        EXPECT_EQ(errorLines(), line.empty() ? std::vector<std::string>{} : std::vector<std::string>{line});
        EXPECT_TRUE(setAside().empty());
    }
}

}  // namespace
