// The score folder as desktops leave it: the table a link into a synced
// folder, a FIFO or a device where the table should be, folders the game has
// to make, a file system without hard links, and a run whose date could not
// be written.
#include "scores/score_store.h"
#include "support/file_text.h"
#include "support/probe_runs.h"
#include "support/process.h"
#include "support/stopped_wall_clock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string header = "marrowgate scores 2\n";

ScoreRun run(int score, const std::string& when = "2026-12-17 15:32:00")
{
    ScoreRun result;
    result.score = score;
    result.when = when;
    return result;
}

// The row expected for a run() whose other fields keep their defaults: line(300) is "300 0 0 lost
// 2026-12-17 15:32:00 -". It is spelled out here and not taken from formatScores, so a change of
// the format on disk makes these tests fail.
std::string line(int score, const std::string& when = "2026-12-17 15:32:00")
{
    return std::to_string(score) + " 0 0 lost " + when + " -\n";
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order; sorting lets the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Follows links. The mask drops the file type and keeps the permission, setuid, setgid and sticky
// bits. A path that cannot be read gives 0, which matches none of the modes expected here.
mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Members are built in the order they are declared: the paths need `temp` and `store` needs
// `errors`, so each has to stay below what it uses. SetUp makes the two folders but not `file`;
// what lies there is up to each test.
class ScoreFolder : public ::testing::Test {
protected:
    TempDir temp;
    const fs::path folder = temp.path() / "share" / "marrowgate";
    const fs::path file = folder / "scores.txt";
    const fs::path synced = temp.path() / "Sync" / "games";
    std::ostringstream errors;
    ScoreStore store{errors};

    void SetUp() override
    {
        fs::create_directories(folder);
        fs::create_directories(synced);
    }
};

TEST_F(ScoreFolder, ALinkedTableStaysALinkAndItsTargetGetsTheRun)
{
    // A relative link is read from the folder it lies in: from share/marrowgate two steps up lead
    // to the temp folder, then down into Sync/games. `hop` is itself a link, with the text
    // "scores.txt".
    const struct {
        const char* what;
        fs::path linkText;  // what the link holds
        bool targetExists;
    } cases[] = {
        {"relative link", fs::path("..") / ".." / "Sync" / "games" / "scores.txt", true},
        {"absolute link", synced / "scores.txt", true},
        {"link to a link", synced / "hop", true},
        {"link to a table not written yet", synced / "scores.txt", false},
    };
    for (const auto& link : cases) {
        SCOPED_TRACE(link.what);
        // Every round starts afresh; fs::remove takes away the link and not its target. `hop` is
        // made in every round, though one case goes through it, so the names expected below are
        // the same for all.
        fs::remove_all(synced);
        fs::create_directories(synced);
        fs::remove(file);
        if (link.targetExists) {
            std::ofstream(synced / "scores.txt") << header << line(300);
        }
        fs::create_symlink("scores.txt", synced / "hop");
        fs::create_symlink(link.linkText, file);

        const EnteredRun entered = store.enter(file, run(500));
        EXPECT_TRUE(entered.saved);
        // A link whose target is missing stands for a table not begun: the run is kept, and there
        // is no earlier best.
        EXPECT_EQ(entered.bestBefore.has_value(), link.targetExists);

        EXPECT_TRUE(fs::is_symlink(file)) << "the link was replaced by a plain file";
        EXPECT_EQ(fs::read_symlink(file), link.linkText);
        EXPECT_EQ(readAll(synced / "scores.txt"),
                  header + line(500) + (link.targetExists ? line(300) : std::string()));
        EXPECT_EQ(namesIn(synced), (std::vector<std::string>{"hop", "scores.txt"})) << "no temporary file left";
        // The lock lies beside the link and not beside its target, so the synced folder gets
        // nothing but the table.
        EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"scores.lock", "scores.txt"}));
        EXPECT_EQ(errors.str(), "");
    }
}

TEST_F(ScoreFolder, ACorruptLinkedTableIsMovedAsideBesideItsTargetAndTheLinkStays)
{
    // The header is right and the row breaks off inside the time, so this is a damaged table of
    // this game and is moved aside. Without that header a linked file is refused, as the next test
    // shows.
    const std::string damaged = header + "300 6 0 lost 2026-12-17 15:";
    std::ofstream(synced / "scores.txt") << damaged;
    fs::create_symlink(synced / "scores.txt", file);

    EXPECT_TRUE(store.enter(file, run(500)).saved);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(readAll(file), header + line(500));
    const std::vector<std::string> names = namesIn(synced);
    ASSERT_EQ(names.size(), 2u) << ::testing::PrintToString(names);
    EXPECT_EQ(names[0], "scores.txt");
    EXPECT_EQ(names[1].rfind("scores.txt.bad-", 0), 0u) << names[1];
    EXPECT_EQ(readAll(synced / names[1]), damaged);
}

// A link is the player's own doing, and may point anywhere: a file that does
// not even begin as a table of this game does is someone else's.
TEST_F(ScoreFolder, ALinkedFileThatIsNoTableOfThisGameIsRefusedInOneLineAndLeftAlone)
{
    // The picture's length is given because its bytes include zeros, at which a plain literal
    // would be cut off: 8 + 4 + 4 = 16. The empty file is refused too, unlike a link whose target
    // does not exist yet.
    const struct {
        const char* what;
        std::string text;
    } strangers[] = {
        {"a letter", "Dear Anna,\nthe scores of last night:\n550 7 2 won\n"},
        {"an empty file", ""},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"another game's table", "othergame scores 2\n300 6 0 lost 2026-12-17 15:32:00 -\n"},
    };
    for (const auto& stranger : strangers) {
        SCOPED_TRACE(stranger.what);
        fs::remove_all(synced);
        fs::create_directories(synced);
        fs::remove(file);
        const fs::path target = synced / "notes.txt";
        std::ofstream(target, std::ios::binary) << stranger.text;
        fs::create_symlink(target, file);
        errors.str("");
        // A store does not repeat this complaint for a second run, so every stranger gets a new
        // store and an emptied stream; two runs then have to give exactly one line.
        ScoreStore fresh(errors);

        for (int game = 0; game < 2; ++game) {
            EXPECT_FALSE(fresh.enter(file, run(500 + game)).saved);
        }
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_EQ(readAll(target), stranger.text);
        EXPECT_EQ(namesIn(synced), std::vector<std::string>{"notes.txt"}) << "nothing moved aside, nothing written";
        EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"scores.lock", "scores.txt"}));
        const std::vector<std::string> lines = linesOf(errors.str());
        ASSERT_EQ(lines.size(), 1u) << errors.str();
        EXPECT_EQ(lines[0], "Scores: " + file.string() + " links to " + target.string() +
                                ", which is no score table of this game; it is left as it is, and no score is kept");
    }
}

// Run in a child process: a store that blocks would block the test, so the
// time limit only guards against the hang and says nothing about speed.
ProcessResult enterInChild(const fs::path& file, int score)
{
    return runProcess({MARROWGATE_SCORE_PROBE, "once", file.string(), std::to_string(score)}, "/", 120.0);
}

TEST_F(ScoreFolder, SomethingElseThanAFileWhereTheTableShouldBeIsRefusedWithoutWaitingAndLeftAsItIs)
{
    // Opening a FIFO to read waits for a writer, and /dev/zero never comes to an end, so a store
    // that simply read the file would hang on either.
    const struct {
        const char* what;
        void (*make)(const fs::path&);
    } cases[] = {
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0) << std::strerror(errno); }},
        {"a link to a device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
    };
    for (const auto& thing : cases) {
        SCOPED_TRACE(thing.what);
        fs::remove_all(file);
        thing.make(file);
        // symlink_status looks at the link itself, so the device case checks that the link is
        // still a link.
        const fs::file_status before = fs::symlink_status(file);

        for (int game = 0; game < 2; ++game) {
            const ProcessResult result = enterInChild(file, 100 + game);
            ASSERT_FALSE(result.timedOut) << "the game blocked on " << thing.what;
            EXPECT_EQ(result.exitStatus, 0) << result.output;
            const std::vector<std::string> lines = linesOf(result.output);
            // Each run is a new process, so the refusal is said again each time, followed by the
            // probe's own line with the result.
            ASSERT_EQ(lines.size(), 2u) << result.output;
            EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("not a regular file"), std::string::npos) << lines[0];
            EXPECT_EQ(lines[1], "not saved");
        }
        EXPECT_EQ(fs::symlink_status(file).type(), before.type());
        EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"scores.lock", "scores.txt"}));
    }
}

TEST_F(ScoreFolder, AFifoLeftWhereTheTemporaryFileGoesNeitherBlocksNorCostsTheRun)
{
    std::ofstream(file) << header << line(300);
    const fs::path temporary = file.string() + ".new";
    // Opening a FIFO to write waits until someone reads it, so a store that simply opened this
    // name would hang.
    ASSERT_EQ(::mkfifo(temporary.c_str(), 0644), 0) << std::strerror(errno);

    const ProcessResult result = enterInChild(file, 500);
    ASSERT_FALSE(result.timedOut) << "the game blocked on the FIFO";
    EXPECT_EQ(result.output, "saved\n");
    EXPECT_EQ(readAll(file), formatScores({probeRun(0, 500), run(300)}));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
}

TEST_F(ScoreFolder, FoldersTheGameMakesAreThePlayersAloneAndFoldersThatWereThereKeepTheirMode)
{
    const fs::path existing = temp.path() / "home";
    fs::create_directories(existing);
    // The umask may have cut the mode create_directories gave, so 0755 is set outright to have a
    // known mode to compare with.
    ASSERT_EQ(::chmod(existing.c_str(), 0755), 0);
    const fs::path made = existing / ".local" / "share" / "marrowgate";

    EXPECT_TRUE(store.enter(made / "scores.txt", run(100)).saved) << errors.str();
    EXPECT_EQ(modeOf(existing), 0755u);
    for (const fs::path& created : {existing / ".local", existing / ".local" / "share", made}) {
        EXPECT_EQ(modeOf(created), 0700u) << created;
    }
}

TEST_F(ScoreFolder, ARunWhoseDateCouldNotBeWrittenNeverSpoilsTheTable)
{
    const std::string kept = header + line(300);
    // The third date would split its row if written as it is: "500 0 0 lost 2026-12-17 15:32:00"
    // and, on a line of its own, "7 0 0 lost -".
    for (const std::string& when : {std::string(), std::string("10000-01-01 00:00:00"),
                                    std::string("2026-12-17 15:32:00\n7 0 0 lost"), std::string("??")}) {
        SCOPED_TRACE(when);
        std::ofstream(file) << kept;
        errors.str("");
        ScoreStore fresh(errors);

        EXPECT_FALSE(fresh.enter(file, run(500, when)).saved);
        EXPECT_EQ(readAll(file), kept) << "the table on disk would not have read back";
        const std::vector<std::string> lines = linesOf(errors.str());
        ASSERT_EQ(lines.size(), 1u) << errors.str();
        EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];

        // The next game finds the table as it was, not a corrupt one.
        const EnteredRun next = fresh.enter(file, run(200));
        EXPECT_TRUE(next.saved);
        // 300 and not 500: the refused run does not count as an earlier best either.
        EXPECT_EQ(next.bestBefore, 300);
        EXPECT_EQ(readAll(file), kept + line(200));
        EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"scores.lock", "scores.txt"})) << "nothing moved aside";
    }
}

// A program of the system, or empty when it is not installed.
std::string systemProgram(const std::string& name)
{
    // The first hit in this order wins. PATH is not asked, as the sbin folders are often missing
    // from it.
    for (const char* folder : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}

// An exFAT file system of the test's own, mounted through FUSE from an image
// on a loop device and taken down at the end. exFAT has no hard links, as FAT
// and many FUSE file systems have none.
class ExfatDisk {
public:
    // mount() runs in the body and not in the initializer list: it sets `device` and `mountTried`,
    // which are declared after `why`, so their own initialization would come later and wipe what
    // it had stored.
    explicit ExfatDisk(const fs::path& where) : image(where / "exfat.img"), point(where / "exfat") { why = mount(); }
    // Undone in reverse order: the file system comes off before its loop device. Each step has its
    // own guard, so a setup that stopped half way is undone as far as it got.
    ~ExfatDisk()
    {
        if (mountTried) {
            runProcess({systemProgram("umount"), "--lazy", point.string()}, "/");
        }
        if (!device.empty()) {
            runProcess({systemProgram("losetup"), "--detach", device}, "/");
        }
    }
    ExfatDisk(const ExfatDisk&) = delete;
    ExfatDisk& operator=(const ExfatDisk&) = delete;

    bool mounted() const { return why.empty(); }

    const fs::path image;
    const fs::path point;
    std::string why;  // why there is no disk

private:
    std::string mount()
    {
        if (::geteuid() != 0) {
            return "a loop device needs root";
        }
        const std::string mkfs = systemProgram("mkfs.exfat");
        const std::string fuse = systemProgram("mount.exfat-fuse");
        const std::string losetup = systemProgram("losetup");
        if (mkfs.empty() || fuse.empty() || losetup.empty()) {
            return "mkfs.exfat, mount.exfat-fuse or losetup is missing (Debian packages exfatprogs, exfat-fuse, mount)";
        }
        fs::create_directories(point);
        // resize_file needs a file that exists, so an empty one is made first and then stretched
        // to 4 MiB, 4194304 bytes.
        std::ofstream(image).close();
        fs::resize_file(image, 4 * 1024 * 1024);
        if (const ProcessResult made = runProcess({mkfs, image.string()}, "/"); made.exitStatus != 0) {
            return "mkfs.exfat failed: " + made.output;
        }
        const ProcessResult loop = runProcess({losetup, "--find", "--show", image.string()}, "/");
        if (loop.exitStatus != 0) {
            return "no loop device: " + loop.output;
        }
        // losetup prints the device's name and a line end, such as "/dev/loop3\n"; the part before
        // the line end is kept. Once this is set, the destructor detaches the device.
        device = loop.output.substr(0, loop.output.find('\n'));
        // The file system's daemon outlives the command, so its output goes to a
        // file: a pipe would stay open as long as the daemon.
        const fs::path log = image.string() + ".log";
        // Set before the command runs, so an attempt that fails half way is still unmounted.
        mountTried = true;
        // The shell gets program, device, mount point and log as $0 to $3 and not pasted into the
        // script, so a space in a path does not split it.
        const ProcessResult mounting =
            runProcess({"/bin/sh", "-c", "exec \"$0\" \"$1\" \"$2\" >\"$3\" 2>&1", fuse, device, point.string(), log.string()}, "/");
        if (mounting.exitStatus != 0) {
            return "mount.exfat-fuse failed: " + readAll(log);
        }
        return {};
    }

    std::string device;
    bool mountTried = false;
};

TEST(ScoreFolderWithoutHardLinks, ACorruptTableIsMovedAsideUnderAFreeNameAndEveryLaterRunIsKept)
{
    const TempDir temp;
    // Declared after `temp`, so the disk is taken down before the folder with its image and mount
    // point is removed.
    const ExfatDisk disk(temp.path());
    if (!disk.mounted()) {
        GTEST_SKIP() << "no test on a file system without hard links: " << disk.why;
    }
    const fs::path folder = disk.point / "marrowgate";
    const fs::path file = folder / "scores.txt";
    fs::create_directories(folder);
    // The link needs a source that exists: with a missing one link() would fail on any file system
    // and prove nothing about this one.
    std::ofstream(folder / "probe") << "x";
    ASSERT_NE(::link((folder / "probe").c_str(), (folder / "probe-link").c_str()), 0) << "exFAT made a hard link";
    fs::remove(folder / "probe");

    // The name the move would pick first is taken already.
    const StoppedWallClock clock(2026, 12, 17, 15, 32, 0);
    // The stopped clock gives the 20261217-153200 in this name, so the clash is certain and does
    // not depend on when the test runs.
    const std::vector<fs::path> taken{file.string() + ".bad-20261217-153200-1"};
    std::ofstream(taken.back()) << "kept earlier\n";
    // A plain file and not a link, so text that is no table is moved aside and the run is kept,
    // where the linked strangers above were refused.
    std::ofstream(file) << "not a table\n";

    std::ostringstream errors;
    ScoreStore store(errors);
    EXPECT_TRUE(store.enter(file, run(300)).saved) << errors.str();
    EXPECT_TRUE(store.enter(file, run(500)).saved) << errors.str();
    EXPECT_EQ(readAll(file), header + line(500) + line(300));

    for (const fs::path& earlier : taken) {
        EXPECT_EQ(readAll(earlier), "kept earlier\n");
    }
    std::vector<std::string> moved;
    for (const std::string& name : namesIn(folder)) {
        // Names taken beforehand are left out, so what remains is what the store moved: one file,
        // though two runs were entered, as the second found a good table.
        if (name.rfind("scores.txt.bad-", 0) == 0 &&
            std::find(taken.begin(), taken.end(), folder / name) == taken.end()) {
            moved.push_back(name);
        }
    }
    ASSERT_EQ(moved.size(), 1u) << ::testing::PrintToString(namesIn(folder));
    EXPECT_EQ(readAll(folder / moved[0]), "not a table\n");
    const std::vector<std::string> lines = linesOf(errors.str());
    ASSERT_EQ(lines.size(), 1u) << errors.str();
    EXPECT_NE(lines[0].find(moved[0]), std::string::npos) << lines[0];
}

}  // namespace
