// A full disk under the score table: a small tmpfs mounted for the test and
// filled up. The old table survives, one line says why, and the game plays on.
#include "app/game_state.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "render/hud.h"
#include "scores/score_store.h"
#include "support/file_text.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A 64 KiB tmpfs of the test's own, unmounted at the end.
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& where) : point(where)
    {
        fs::create_directories(point);
        // Mounting needs privileges a test run often lacks, so a failure is recorded in `why` for
        // the skip message. errno is read at once, before another call can change it.
        if (::mount("tmpfs", point.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0) {
            mounted = true;
        } else {
            why = std::strerror(errno);
        }
    }
    // MNT_DETACH takes the mount out of the folder tree even while a file on it is still open. The
    // disk has to be destroyed before the temp folder around it, so both tests see to that order.
    ~SmallDisk()
    {
        if (mounted) {
            ::umount2(point.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Takes every block left; true when the disk then reports itself full.
    bool fill() const
    {
        const int fd = ::open((point / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const std::string block(4096, 'x');
        int error = 0;
        // A short write counts as progress; the loop ends at the first write that fails. If the
        // open failed, writing to descriptor -1 gives EBADF and the result is false, so a disk
        // that was never filled does not pass for a full one.
        while (error == 0) {
            if (::write(fd, block.data(), block.size()) < 0) {
                error = errno;
            }
        }
        ::close(fd);
        return error == ENOSPC;
    }

    const fs::path point;
    bool mounted = false;
    std::string why;
};

// A macro, because GTEST_SKIP returns from the function it stands in: from a helper function it
// would leave the helper, and the test would run on.
#define SKIP_UNLESS_MOUNTED(disk)                                                                          \
    if (!(disk).mounted) {                                                                                 \
        GTEST_SKIP() << "no full-disk test: mounting a small tmpfs is not permitted here (" << (disk).why \
                     << "); run the tests as root to include it";                                          \
    }

ScoreRun run(int score)
{
    ScoreRun result;
    result.score = score;
    result.when = "2026-12-17 15:32:00";
    return result;
}

TEST(ScoreFullDisk, TheOldTableSurvivesAndOneLineNamesTheFileAndTheReason)
{
    const TempDir temp;
    const SmallDisk disk(temp.path() / "disk");
    SKIP_UNLESS_MOUNTED(disk);
    const fs::path file = disk.point / "marrowgate" / "scores.txt";
    std::ostringstream errors;
    ScoreStore store(errors);
    ASSERT_TRUE(store.enter(file, run(300)).saved);
    const std::string before = readAll(file);
    ASSERT_TRUE(disk.fill());

    for (int game = 0; game < 3; ++game) {
        // 500, 501 and 502 all beat the 300 on disk, so an unchanged table cannot mean that the
        // run was too low to enter. One store takes all three, hence one line in all.
        const EnteredRun entered = store.enter(file, run(500 + game));
        EXPECT_FALSE(entered.saved);
    }
    EXPECT_EQ(readAll(file), before);
    EXPECT_FALSE(fs::exists(file.string() + ".new")) << "the torn temporary file is cleared away";
    const std::vector<std::string> lines = linesOf(errors.str());
    ASSERT_EQ(lines.size(), 1u) << errors.str();
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(std::strerror(ENOSPC)), std::string::npos) << lines[0];
}

std::vector<std::string> drawn;

void recordText(const std::string& text, float, float, float, const glm::vec3&) { drawn.push_back(text); }

class FullDiskGame : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Needs `home`, so it comes after GameTest::SetUp. The variable below is set even when the
        // mount failed; the test then skips itself.
        disk = std::make_unique<SmallDisk>(home->path() / "disk");
        setenv("XDG_DATA_HOME", disk->point.c_str(), 1);
        hudTextDrawer = recordText;
        savedErrors = std::cerr.rdbuf(errors.rdbuf());
    }
    void TearDown() override
    {
        // std::cerr outlives the fixture and `errors` does not, so the stream gets its own buffer
        // back first.
        std::cerr.rdbuf(savedErrors);
        hudTextDrawer = nullptr;
        disk.reset();  // before the test's home folder goes
        GameTest::TearDown();
    }


    std::unique_ptr<SmallDisk> disk;
    std::ostringstream errors;
    std::streambuf* savedErrors = nullptr;
};

TEST_F(FullDiskGame, TheGamePlaysOnAndItsEndScreenShowsItsOwnScore)
{
    SKIP_UNLESS_MOUNTED(*disk);
    const fs::path file = scoreFileFromEnvironment();
    {
        // A separate store and stream, so nothing said here counts among the lines checked below.
        // Its 100 points are fewer than the 300 the game ends with, so a run that was kept would
        // be a record.
        std::ostringstream ignored;
        ScoreStore(ignored).enter(file, run(100));
    }
    const std::string before = readAll(file);
    ASSERT_TRUE(disk->fill());

    for (int game = 0; game < 2; ++game) {
        winTheGame();
        // Drops what was drawn while winning, so the counts cover exactly the 60 frames that
        // follow, with the line once in each.
        drawn.clear();
        stepFrames(60);
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Highscore:         300 Punkte"), 60);
        EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                                [](const std::string& text) { return text.find("Rekord") != std::string::npos; }),
                  0)
            << "a table that was not kept names no record";
        keys->tap(GLFW_KEY_R);
        step();
        ASSERT_FALSE(gameEnded) << "R built a new game";
    }
    EXPECT_EQ(readAll(file), before);
    std::vector<std::string> lines;
    // std::cerr carries other output of the game too, so only lines that begin with "Scores:" are
    // counted.
    for (const std::string& line : linesOf(errors.str())) {
        if (line.rfind("Scores:", 0) == 0) {
            lines.push_back(line);
        }
    }
    ASSERT_EQ(lines.size(), 1u) << "once per run of the program, not once per game or frame:\n" << errors.str();
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(std::strerror(ENOSPC)), std::string::npos) << lines[0];
}

}  // namespace
