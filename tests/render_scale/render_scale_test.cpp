// The render scale in the real game: the scene goes to a picture of a share
// of the window's size only below 100 %, that picture follows the window
// without being made anew every frame, a new game keeps it, F12 saves what
// is shown, and the automatic choice is fed the time of every frame that
// drew the scene, by a clock of its own.
#include "app/game_state.h"
#include "app/options.h"
#include "app/window_size.h"
#include "desktop/screenshot.h"
#include "render/hud_lines.h"
#include "render_scale/render_scale_addition.h"
#include "render_scale/scaled_scene.h"
#include "support/game_fixture.h"
#include "support/picture_compare.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each reading a frame later than the one before.
double frameSeconds = 0.030;
double scriptedNow = 0.0;
double scriptedClock() { return scriptedNow += frameSeconds; }

class RenderScale : public GameTest {
protected:
    void TearDown() override
    {
        setRenderScaleClock(nullptr);
        followFramebuffer(1024, 768);
        finishPngWrites();
        tellWrittenShots();
        GameTest::TearDown();
    }

    std::vector<std::string> helpLines() const
    {
        std::vector<std::string> texts;
        for (const HudLine& line : helpBlockLines()) {
            texts.push_back(line.text);
        }
        return texts;
    }
};

TEST_F(RenderScale, OnlyBelowTheFullScaleDoesTheSceneGoToASmallerPicture)
{
    const ScaledScene& target = renderScaleTarget();
    step();
    EXPECT_FALSE(target.drewOffscreen());
    EXPECT_TRUE(helpLines().empty()) << "the help block stays as built at 100 %";

    setRenderScaleChoice(50);
    step();
    EXPECT_TRUE(target.drewOffscreen());
    EXPECT_EQ(target.pictureSize(), glm::ivec2(512, 384));
    EXPECT_EQ(helpLines(), std::vector<std::string>{"Render scale: 50 %"});

    // An ended game draws no scene, so nothing goes anywhere.
    gameEnded = true;
    const long scenes = target.scenesBegun();
    step();
    EXPECT_EQ(target.scenesBegun(), scenes);
}

TEST_F(RenderScale, ThePictureFollowsTheWindowAndTheShareButIsNotMadeEveryFrame)
{
    const ScaledScene& target = renderScaleTarget();
    setRenderScaleChoice(70);
    step();
    const long made = target.picturesMade();
    EXPECT_EQ(target.pictureSize(), glm::ivec2(717, 538));
    stepFrames(5);
    EXPECT_EQ(target.picturesMade(), made);

    // R after the end builds a new game; the picture stays.
    gameEnded = true;
    keys->tap(GLFW_KEY_R);
    stepFrames(3);
    ASSERT_FALSE(gameEnded);
    EXPECT_TRUE(target.drewOffscreen());
    EXPECT_EQ(target.picturesMade(), made);

    // As the window-size callback does after a resize or F11.
    followFramebuffer(800, 600);
    stepFrames(3);
    EXPECT_EQ(target.pictureSize(), glm::ivec2(560, 420));
    EXPECT_EQ(target.picturesMade(), made + 1);

    setRenderScaleChoice(50);
    stepFrames(3);
    EXPECT_EQ(target.pictureSize(), glm::ivec2(400, 300));
    EXPECT_EQ(target.picturesMade(), made + 2);
}

TEST_F(RenderScale, F12SavesTheSpreadPictureWithItsTextsAsShown)
{
    setRenderScaleChoice(50);
    showHelp = true;
    startGame();
    stepFrames(3);
    keys->tap(GLFW_KEY_F12);
    step();
    // What the window shows, whatever the game left bound for reading.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const Picture shown = readWindowPicture(1024, 768);
    finishPngWrites();
    const fs::path folder = home->path() / "Pictures" / "Marrowgate";
    ASSERT_TRUE(fs::is_directory(folder));
    std::optional<Picture> saved;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        saved = loadPng(entry.path().string());
    }
    ASSERT_TRUE(saved);
    const PictureDifference difference = comparePictures(*saved, shown, 0);
    EXPECT_EQ(difference.pixelsOff, 0) << "largest channel difference " << difference.largest;
}

TEST_F(RenderScale, TheAutomaticChoiceCountsOnlyFramesThatDrewTheScene)
{
    setRenderScaleClock(scriptedClock);
    frameSeconds = 0.030;
    setRenderScaleChoice(automaticRenderScale);
    // The first frame has no frame before it to time.
    stepFrames(slowRunFrames + 1);
    const int stepped = renderScaleInUse();
    EXPECT_LT(stepped, fullRenderScale);
    EXPECT_EQ(helpLines(), std::vector<std::string>{"Render scale: auto, " + std::to_string(stepped) + " %"});

    // Seconds between the frames of an end screen say nothing of the scale:
    // counted, they would take it down to the least step.
    ASSERT_GT(stepped, leastRenderScale);
    gameEnded = true;
    frameSeconds = 1.0;
    stepFrames(3 * slowRunFrames);
    EXPECT_EQ(renderScaleInUse(), stepped);

    // A fixed choice takes over at once; automatic starts afresh from 100.
    gameEnded = false;
    setRenderScaleChoice(fullRenderScale);
    step();
    EXPECT_EQ(renderScaleInUse(), fullRenderScale);
    EXPECT_TRUE(helpLines().empty());
    setRenderScaleChoice(automaticRenderScale);
    step();
    EXPECT_EQ(renderScaleInUse(), fullRenderScale);
}

}  // namespace
