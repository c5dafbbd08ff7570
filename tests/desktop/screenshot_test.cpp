// F12: where the picture goes, that no shot overwrites another file, that the
// file holds exactly the frame the player saw and bears its name only when
// whole, that the player is told "saved" only then, and that a folder which
// cannot be written, a full disk, a writer with its hands full or without a
// thread cost the picture and nothing else.
#include "app/entry.h"
#include "app/game_state.h"
#include "app/hooks.h"
#include "desktop/png_writer.h"
#include "desktop/screenshot.h"
#include "desktop/screenshot_file.h"
#include "render/hud.h"
#include "render/hud_lines.h"
#include "support/file_size_limit.h"
#include "support/game_fixture.h"
#include "support/no_new_threads.h"
#include "support/picture_compare.h"
#include "support/saved_environment.h"
#include "support/shown_window.h"
#include "support/stopped_wall_clock.h"
#include "support/temp_dir.h"
#include "support/window_png.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A PNG file ends with its IEND chunk: a file cut short does not.
bool isWholePng(const fs::path& path)
{
    const std::string end("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    const std::string bytes = contentsOf(path);
    return bytes.size() > end.size() && bytes.compare(bytes.size() - end.size(), end.size(), end) == 0 &&
           loadPng(path.string()).has_value();
}

TEST(ScreenshotFolder, ThePicturesFolderOfTheDesktopOrOfTheHome)
{
    struct Case {
        const char* name;
        std::optional<std::string> home;
        std::optional<std::string> pictures;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"pictures folder set", "/home/cat", "/data/Bilder", "/data/Bilder/Marrowgate"},
        {"none set", "/home/cat", std::nullopt, "/home/cat/Pictures/Marrowgate"},
        {"set but empty", "/home/cat", "", "/home/cat/Pictures/Marrowgate"},
        {"relative, which the XDG rules ignore", "/home/cat", "Bilder", "/home/cat/Pictures/Marrowgate"},
        {"no home either", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nor the real config folder's user-dirs.dirs.
        const SavedEnvironment saved({"HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"});
        setEnvironmentValue("HOME", c.home);
        setEnvironmentValue("XDG_PICTURES_DIR", c.pictures);
        setEnvironmentValue("XDG_CONFIG_HOME", std::nullopt);
        EXPECT_EQ(screenshotFolder(), c.expected);
    }
}

TEST(ScreenshotFile, AShotIsWrittenUnderAHiddenNameAndTakesTheFirstFreeName)
{
    const TempDir temp;
    const StoppedWallClock clock(2026, 12, 17, 15, 4, 5);
    const std::string folder = (temp.path() / "Pictures" / "Marrowgate").string();
    const std::string stem = screenshotStem(folder, clock.moment);
    EXPECT_EQ(stem, folder + "/Marrowgate_2026-12-17_15-04-05");

    // A file of the player's under the first name, and a part file of
    // another game under the first hidden one: neither is touched.
    fs::create_directories(folder);
    std::ofstream(stem + ".png") << "the player's\n";
    std::ofstream(folder + "/.Marrowgate_2026-12-17_15-04-05.png.part") << "another game's\n";
    std::vector<std::string> parts;
    std::vector<std::string> names;
    for (int shot = 0; shot < 2; ++shot) {
        std::string part;
        std::string reason;
        const int file = createPartFile(folder, stem, part, reason);
        ASSERT_GE(file, 0) << reason;
        ASSERT_EQ(::write(file, "x", 1), 1);
        ::close(file);
        std::string name;
        EXPECT_EQ(nameWholeShot(part, stem, name), "");
        EXPECT_FALSE(fs::exists(part));
        parts.push_back(part);
        names.push_back(name);
    }
    EXPECT_EQ(parts, std::vector<std::string>(2, folder + "/.Marrowgate_2026-12-17_15-04-05_2.png.part"));
    EXPECT_EQ(names, (std::vector<std::string>{stem + "_2.png", stem + "_3.png"}));
    EXPECT_EQ(contentsOf(stem + ".png"), "the player's\n");
    EXPECT_EQ(contentsOf(folder + "/.Marrowgate_2026-12-17_15-04-05.png.part"), "another game's\n");
    for (const std::string& name : names) {
        EXPECT_EQ(contentsOf(name), "x");
    }
}

TEST(ScreenshotFile, AFolderThatCannotBeMadeGivesTheReason)
{
    const TempDir temp;
    const std::string blocker = temp.write("Pictures", "a file where the folder should be");
    const std::string folder = blocker + "/Marrowgate";
    std::string path;
    std::string reason;
    EXPECT_EQ(createPartFile(folder, screenshotStem(folder, 0), path, reason), -1);
    EXPECT_EQ(reason, "Not a directory");
    EXPECT_EQ(createPartFile("", screenshotStem("", 0), path, reason), -1);
    EXPECT_EQ(reason, "neither XDG_PICTURES_DIR nor HOME is set");
}

// A writer whose thread the test runs itself, when it chooses.
class HeldThread {
public:
    PngWriter::StartThread starter()
    {
        return [this](std::function<void()> start) {
            work = std::move(start);
            return std::thread();
        };
    }
    void run() { work(); }

private:
    std::function<void()> work;
};

PendingPng smallShot(const std::string& folder, const std::string& stem)
{
    PendingPng png;
    png.stem = stem;
    std::string reason;
    png.file = createPartFile(folder, stem, png.partPath, reason);
    EXPECT_GE(png.file, 0) << reason;
    png.width = 4;
    png.height = 4;
    png.pixels.assign(4 * 4 * 4, 0x80);
    return png;
}

// A key pressed again and again faster than the disk takes the pictures:
// the frames waiting in memory stay few, whatever their size.
TEST(PngWriter, HoldsNoMorePicturesThanItsBoundAndTellsOfEachInTurn)
{
    const TempDir temp;
    const std::string folder = temp.path().string();
    HeldThread thread;
    PngWriter writer(3, thread.starter());
    for (int shot = 1; shot <= 3; ++shot) {
        PendingPng png = smallShot(folder, folder + "/shot" + std::to_string(shot));
        EXPECT_EQ(writer.add(png), "");
    }
    PendingPng fourth = smallShot(folder, folder + "/shot4");
    EXPECT_EQ(writer.whyNoRoom(), "the last 3 shots are still being written");
    EXPECT_EQ(writer.add(fourth), "the last 3 shots are still being written");
    EXPECT_EQ(fourth.pixels.size(), 64u) << "a refused picture stays the caller's";
    EXPECT_TRUE(writer.takeWritten().empty());

    thread.run();
    const std::vector<WrittenPng> written = writer.takeWritten();
    ASSERT_EQ(written.size(), 3u);
    for (int shot = 1; shot <= 3; ++shot) {
        const WrittenPng& result = written[static_cast<std::size_t>(shot - 1)];
        EXPECT_TRUE(result.saved) << result.reason;
        EXPECT_EQ(result.path, folder + "/shot" + std::to_string(shot) + ".png");
        EXPECT_TRUE(isWholePng(result.path)) << result.path;
    }
    EXPECT_EQ(writer.whyNoRoom(), "");
    EXPECT_EQ(writer.add(fourth), "");
    thread.run();
    EXPECT_EQ(writer.takeWritten().size(), 1u);
    EXPECT_TRUE(isWholePng(folder + "/shot4.png"));
}

std::vector<std::string> noticesDrawn;

void recordNotice(const std::string& text, float, float, float, const glm::vec3&)
{
    if (text.rfind("Screenshot", 0) == 0) {
        noticesDrawn.push_back(text);
    }
}

class F12 : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        noticesDrawn.clear();
    }
    void TearDown() override
    {
        // Nothing of this test's shots is left for the next one to tell.
        finishPngWrites();
        tellWrittenShots();
        hudTextDrawer = nullptr;
        GameTest::TearDown();
    }

    // The fixture's XDG_PICTURES_DIR is the test home's Pictures.
    fs::path folder() const { return home->path() / "Pictures" / "Marrowgate"; }

    std::vector<fs::path> shots() const
    {
        std::vector<fs::path> found;
        if (fs::is_directory(folder())) {
            for (const fs::directory_entry& entry : fs::directory_iterator(folder())) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
};

TEST_F(F12, SavesTheFrameAsShownAndSaysSoOnceTheFileIsWhole)
{
    startGame();
    stepFrames(3);
    keys->tap(GLFW_KEY_F12);
    hudTextDrawer = recordNotice;
    ::testing::internal::CaptureStdout();
    step();
    std::string output = ::testing::internal::GetCapturedStdout();
    // After the swap the software rasteriser still holds the frame just shown.
    const Picture shown = readWindowPicture(1024, 768);
    // A picture's name is given to the whole picture only, so that no kill or
    // failure can leave a file cut short under it.
    for (const fs::path& file : shots()) {
        EXPECT_TRUE(file.extension() != ".png" || isWholePng(file)) << file << " is not whole";
    }
    EXPECT_TRUE(noticesDrawn.empty()) << "a notice in the frame of the shot";
    // The frame in which the game learns that the file is written (unless the
    // writer was done before the frame of the shot ended).
    const bool toldAtOnce = !output.empty();
    finishPngWrites();
    ::testing::internal::CaptureStdout();
    step();
    output += ::testing::internal::GetCapturedStdout();

    const std::vector<fs::path> files = shots();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(output, "Screenshot saved to " + files[0].string() + "\n");
    const std::optional<Picture> saved = loadPng(files[0].string());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 1024);
    EXPECT_EQ(saved->height, 768);
    const PictureDifference difference = comparePictures(*saved, shown, 0);
    EXPECT_EQ(difference.pixelsOff, 0) << "largest channel difference " << difference.largest;

    // The notice shows from the frame after the one that said so, for
    // exactly its three seconds of frames.
    EXPECT_EQ(noticesDrawn.size(), toldAtOnce ? 1u : 0u);
    stepFrames(static_cast<int>(screenshotNoticeSeconds * 60) - static_cast<int>(noticesDrawn.size()));
    EXPECT_EQ(noticesDrawn, std::vector<std::string>(static_cast<std::size_t>(screenshotNoticeSeconds * 60),
                                                     "Screenshot: " + files[0].filename().string()));
    noticesDrawn.clear();
    step();
    EXPECT_TRUE(noticesDrawn.empty());
}

TEST_F(F12, TwoShotsInOneSecondAreTwoFilesAndNoFileIsOverwritten)
{
    // The fixture's clock stands still: every shot falls in the same second.
    const std::string taken = "Marrowgate_2026-12-17_15-32-00.png";
    fs::create_directories(folder());
    std::ofstream(folder() / taken) << "kept\n";
    keys->tap(GLFW_KEY_F12);
    step(0.0);
    keys->tap(GLFW_KEY_F12);
    step(0.0);
    finishPngWrites();
    std::vector<fs::path> files = shots();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<fs::path>{folder() / taken, folder() / "Marrowgate_2026-12-17_15-32-00_2.png",
                                            folder() / "Marrowgate_2026-12-17_15-32-00_3.png"}));
    EXPECT_EQ(contentsOf(folder() / taken), "kept\n");
    for (std::size_t i = 1; i < files.size(); ++i) {
        EXPECT_TRUE(isWholePng(files[i])) << files[i];
    }
}

// A disk that takes no more bytes: the player is never told that the shot
// was saved, and no part of it is left behind.
TEST_F(F12, AShotThatCannotBeWrittenWholeIsNeverCalledSaved)
{
    startGame();
    hudTextDrawer = recordNotice;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    {
        const FileSizeLimit fullDisk(4096);
        keys->tap(GLFW_KEY_F12);
        step();
        finishPngWrites();
        stepFrames(2);
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.find("Screenshot"), std::string::npos) << output;
    const std::string start = "Screenshot not saved to " + (folder() / "Marrowgate_").string();
    const std::string end = ": File too large\n";
    EXPECT_EQ(errors.rfind(start, 0), 0u) << errors;
    EXPECT_TRUE(errors.size() > end.size() && errors.compare(errors.size() - end.size(), end.size(), end) == 0)
        << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_TRUE(noticesDrawn.empty());
    EXPECT_EQ(shots(), std::vector<fs::path>{}) << "a part of the picture was left behind";
    EXPECT_TRUE(gameStarted);
    EXPECT_FALSE(gamePaused);
}

TEST_F(F12, AWriterThatCannotStartCostsTheShotAndOneLine)
{
    startGame();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    {
        const NoNewThreads none;
        keys->tap(GLFW_KEY_F12);
        step();
    }
    finishPngWrites();
    step();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(errors, "Screenshot not saved: cannot start a thread to write it: Resource temporarily unavailable\n");
    EXPECT_EQ(output.find("Screenshot"), std::string::npos) << output;
    EXPECT_EQ(shots(), std::vector<fs::path>{}) << "a part of the picture was left behind";
    EXPECT_TRUE(gameStarted);
    EXPECT_FALSE(gamePaused);

    // The next shot has its thread again.
    keys->tap(GLFW_KEY_F12);
    step();
    finishPngWrites();
    ::testing::internal::CaptureStdout();
    step();
    EXPECT_EQ(::testing::internal::GetCapturedStdout().rfind("Screenshot saved to ", 0), 0u);
    EXPECT_EQ(shots().size(), 1u);
}

// The window goes as the player quits; the shot still being written is
// finished out of sight and said saved, instead of a window that stands
// frozen until it is.
TEST_F(F12, QuittingWithAShotPendingFinishesItWithTheWindowGone)
{
    bool visible = true;
    std::string output;
    {
        const ShownWindow shown(window);
        keys->tap(GLFW_KEY_F12);
        ::testing::internal::CaptureStdout();
        step();
        runHooks(GamePoint::Closing);
        output = ::testing::internal::GetCapturedStdout();
        visible = glfwGetWindowAttrib(window, GLFW_VISIBLE) == GLFW_TRUE;
    }

    const std::vector<fs::path> files = shots();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(isWholePng(files[0]));
    EXPECT_EQ(output, "Screenshot saved to " + files[0].string() + "\n");
    EXPECT_FALSE(visible) << "the window stood while the shot was written";
}

TEST_F(F12, AFolderThatCannotBeWrittenCostsThePictureAndOneLine)
{
    const std::string blocker = home->write("blocker", "a file, not a folder");
    setenv("XDG_PICTURES_DIR", blocker.c_str(), 1);
    startGame();
    const int livesBefore = lives;
    keys->tap(GLFW_KEY_F12);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    step();
    const std::string error = ::testing::internal::GetCapturedStderr();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, "Screenshot not saved: cannot write to " + blocker + "/Marrowgate: Not a directory\n");
    EXPECT_EQ(output.find("Screenshot"), std::string::npos) << output;
    EXPECT_TRUE(currentNotice().empty());
    // The game goes on as before.
    EXPECT_TRUE(gameStarted);
    EXPECT_FALSE(gamePaused);
    EXPECT_FALSE(gameEnded);
    EXPECT_EQ(lives, livesBefore);
}

}  // namespace
