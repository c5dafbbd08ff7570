// F12: where the picture goes, that no shot overwrites another file, that the
// file holds exactly the frame the player saw, and that a folder which
// cannot be written costs the picture and nothing else.
#include "app/game_state.h"
#include "desktop/png_writer.h"
#include "desktop/screenshot.h"
#include "desktop/screenshot_file.h"
#include "render/hud.h"
#include "support/game_fixture.h"
#include "support/picture_compare.h"
#include "support/temp_dir.h"
#include "support/window_png.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// HOME and XDG_PICTURES_DIR for one test, put back afterwards; the real home
// folder is never touched, nor the real config folder's user-dirs.dirs.
class PicturesEnvironment {
public:
    // The old values are read in the member initialisers, which run before the body sets the new
    // ones. Passing nullopt unsets a variable, and XDG_CONFIG_HOME is unset so that no outside
    // config folder is consulted.
    PicturesEnvironment(const std::optional<std::string>& home, const std::optional<std::string>& pictures)
        : savedHome(read("HOME")), savedPictures(read("XDG_PICTURES_DIR")), savedConfig(read("XDG_CONFIG_HOME"))
    {
        put("HOME", home);
        put("XDG_PICTURES_DIR", pictures);
        put("XDG_CONFIG_HOME", std::nullopt);
    }
    // A variable that was not set before is removed again and not left behind empty.
    ~PicturesEnvironment()
    {
        put("HOME", savedHome);
        put("XDG_PICTURES_DIR", savedPictures);
        put("XDG_CONFIG_HOME", savedConfig);
    }
    // A copy would put the old values back a second time, perhaps in the middle of a later test.
    PicturesEnvironment(const PicturesEnvironment&) = delete;
    PicturesEnvironment& operator=(const PicturesEnvironment&) = delete;

private:
    static std::optional<std::string> read(const char* name)
    {
        const char* value = std::getenv(name);
        // The value is copied at once, because the pointer from getenv may stop being valid when
        // the environment changes.
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    // Empty and unset are kept apart, since the folder rules are tested with both.
    static void put(const char* name, const std::optional<std::string>& value)
    {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::optional<std::string> savedHome;
    std::optional<std::string> savedPictures;
    std::optional<std::string> savedConfig;
};

// Reads every byte as it stands; a file that cannot be opened gives an empty string.
std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(ScreenshotFolder, ThePicturesFolderOfTheDesktopOrOfTheHome)
{
    struct Case {
        const char* name;
        std::optional<std::string> home;
        std::optional<std::string> pictures;
        // Empty where no folder can be named.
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
        // Lives for one round, so the variables are put back before the next case sets its own.
        const PicturesEnvironment environment(c.home, c.pictures);
        EXPECT_EQ(screenshotFolder(), c.expected);
    }
}

TEST(ScreenshotFile, ShotsInOneSecondGetNamesOfTheirOwnAndNoFileIsOverwritten)
{
    const TempDir temp;
    const std::string folder = (temp.path() / "Pictures" / "Marrowgate").string();
    std::tm moment{};
    // A tm counts years from 1900 and months from 0, so 11 is December.
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 11;
    moment.tm_mday = 17;
    moment.tm_hour = 15;
    moment.tm_min = 4;
    moment.tm_sec = 5;
    // Leaves it to mktime to decide whether summer time applies at that moment.
    moment.tm_isdst = -1;
    // mktime takes the fields as local time, and the file name is expected to show the same local
    // time, so the test does not depend on the machine's time zone.
    const std::time_t when = std::mktime(&moment);

    std::vector<std::string> paths;
    for (int shot = 0; shot < 3; ++shot) {
        std::string path;
        std::string reason;
        // On success this returns an open descriptor, which the caller must close, and fills in
        // path. All three shots pass the same moment, so the second and third need the endings _2
        // and _3.
        const int file = createScreenshotFile(folder, when, path, reason);
        ASSERT_GE(file, 0) << reason;
        ASSERT_EQ(::write(file, "x", 1), 1);
        ::close(file);
        paths.push_back(path);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{folder + "/Marrowgate_2026-12-17_15-04-05.png",
                                               folder + "/Marrowgate_2026-12-17_15-04-05_2.png",
                                               folder + "/Marrowgate_2026-12-17_15-04-05_3.png"}));
    for (const std::string& path : paths) {
        EXPECT_EQ(contentsOf(path), "x");
    }
}

TEST(ScreenshotFile, AFolderThatCannotBeMadeGivesTheReason)
{
    const TempDir temp;
    // A plain file stands where a folder is needed, so nothing can be made below it, whatever
    // rights the user has.
    const std::string blocker = temp.write("Pictures", "a file where the folder should be");
    std::string path;
    std::string reason;
    EXPECT_EQ(createScreenshotFile(blocker + "/Marrowgate", std::time(nullptr), path, reason), -1);
    EXPECT_EQ(reason, "Not a directory");
    // An empty folder is what screenshotFolder gives when neither variable is set, and it gets a
    // reason of its own in place of a system error.
    EXPECT_EQ(createScreenshotFile("", std::time(nullptr), path, reason), -1);
    EXPECT_EQ(reason, "neither XDG_PICTURES_DIR nor HOME is set");
}

std::vector<std::string> noticesDrawn;

void recordNotice(const std::string& text, float, float, float, const glm::vec3&)
{
    // Lets through just the texts that begin with "Screenshot", so a test can compare the whole
    // list without the rest of the HUD.
    if (text.rfind("Screenshot", 0) == 0) {
        noticesDrawn.push_back(text);
    }
}

class F12 : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // With no pictures folder set, shots go to Pictures/Marrowgate under the temporary home,
        // which is the path folder() gives.
        environment = std::make_unique<PicturesEnvironment>(temp.path().string(), std::nullopt);
        // The notice is global, so one left by an earlier test could still be drawn in this one.
        screenshotNotice.clear();
        noticesDrawn.clear();
    }
    void TearDown() override
    {
        // Writes still under way must finish while the environment and the temporary folder are
        // there; the folder goes after TearDown, with the fixture itself.
        finishPngWrites();
        hudTextDrawer = nullptr;
        environment.reset();
        GameTest::TearDown();
    }

    fs::path folder() const { return temp.path() / "Pictures" / "Marrowgate"; }

    std::vector<fs::path> shots() const
    {
        std::vector<fs::path> found;
        // The folder does not exist until a shot is saved, and iterating over a missing one would
        // throw.
        if (fs::is_directory(folder())) {
            for (const fs::directory_entry& entry : fs::directory_iterator(folder())) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Declared before environment, so it is destroyed after it.
    TempDir temp;
    std::unique_ptr<PicturesEnvironment> environment;
};

TEST_F(F12, SavesTheFrameAsShownAndSaysWhere)
{
    startGame();
    stepFrames(3);
    keys->tap(GLFW_KEY_F12);
    ::testing::internal::CaptureStdout();
    step();
    const std::string output = ::testing::internal::GetCapturedStdout();
    // After the swap the software rasteriser still holds the frame just shown.
    const Picture shown = readWindowPicture(1024, 768);
    // The picture may still be on its way to the disk after the step, so the file is read only
    // once the writes are through.
    finishPngWrites();

    const std::vector<fs::path> files = shots();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(output.find("Screenshot saved to " + files[0].string() + "\n"), std::string::npos) << output;
    const std::optional<Picture> saved = loadPng(files[0].string());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 1024);
    EXPECT_EQ(saved->height, 768);
    // The tolerance is 0, so a pixel that differs by a single step in one channel counts as off.
    const PictureDifference difference = comparePictures(*saved, shown, 0);
    EXPECT_EQ(difference.pixelsOff, 0) << "largest channel difference " << difference.largest;

    // The notice shows from the next frame on, and goes after a while.
    hudTextDrawer = recordNotice;
    step();
    EXPECT_EQ(noticesDrawn, std::vector<std::string>{"Screenshot: " + files[0].filename().string()});
    noticesDrawn.clear();
    // At sixty frames a second this runs one frame past the notice's time: a notice of 3 seconds
    // would give 181 frames.
    stepFrames(static_cast<int>(screenshotNoticeSeconds * 60) + 1);
    // The notice must show in some of these frames but stop before the full count, which for 3
    // seconds means between 1 and 179 times.
    EXPECT_TRUE(noticesDrawn.size() < screenshotNoticeSeconds * 60 && !noticesDrawn.empty());
    noticesDrawn.clear();
    step();
    EXPECT_TRUE(noticesDrawn.empty());
}

TEST_F(F12, TwoShotsInOneSecondAreTwoFiles)
{
    keys->tap(GLFW_KEY_F12);
    // The step adds no game time between the two shots. No game has been started either, so the
    // key has to work before play begins.
    step(0.0);
    keys->tap(GLFW_KEY_F12);
    step(0.0);
    finishPngWrites();
    const std::vector<fs::path> files = shots();
    ASSERT_EQ(files.size(), 2u);
    for (const fs::path& file : files) {
        EXPECT_TRUE(loadPng(file.string())) << file;
    }
}

TEST_F(F12, AFolderThatCannotBeWrittenCostsThePictureAndOneLine)
{
    const std::string blocker = temp.write("blocker", "a file, not a folder");
    // Set over what SetUp chose; the fixture's environment still puts the earlier value back in
    // TearDown.
    setenv("XDG_PICTURES_DIR", blocker.c_str(), 1);
    startGame();
    const int livesBefore = lives;
    keys->tap(GLFW_KEY_F12);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    step();
    const std::string error = ::testing::internal::GetCapturedStderr();
    const std::string output = ::testing::internal::GetCapturedStdout();
    // The whole of the error output is compared, so a second line would fail here too.
    EXPECT_EQ(error, "Screenshot not saved: cannot write to " + blocker + "/Marrowgate: Not a directory\n");
    EXPECT_EQ(output.find("Screenshot"), std::string::npos) << output;
    // The player must not be shown a notice of a file that was never written.
    EXPECT_TRUE(screenshotNotice.empty());
    // The game goes on as before.
    EXPECT_TRUE(gameStarted);
    EXPECT_FALSE(gamePaused);
    EXPECT_FALSE(gameEnded);
    EXPECT_EQ(lives, livesBefore);
}

}  // namespace
