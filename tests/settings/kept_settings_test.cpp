// The kept settings in the real game: what the player chooses with M, the
// volume keys and F11 is in the file once it has stood for a few frames, and
// the next start begins with it; the command line's window is not written
// back; the mouse's speed and the stick's dead zone from the file steer, and
// its render scale draws the scene. The volume keys step the level, say it in
// a notice, and leave M's switch alone.
// Files go to the fixture's own XDG_CONFIG_HOME.
#include "app/camera.h"
#include "app/entry.h"
#include "app/game_sound.h"
#include "app/game_state.h"
#include "app/player_control.h"
#include "app/window_request.h"
#include "desktop/display_mode.h"
#include "render/hud_lines.h"
#include "render_scale/render_scale_addition.h"
#include "settings/kept_settings.h"
#include "settings/settings_store.h"
#include "sound/volume_keys.h"
#include "storage/file_writer.h"
#include "support/file_text.h"
#include "support/file_writes.h"
#include "support/game_fixture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class KeptSettingsTest : public GameTest {
protected:
    void TearDown() override
    {
        leaveFullScreen();
        GameTest::TearDown();
    }


    // What a start does before the first game: the file, then the window.
    void startRun()
    {
        loadKeptSettings();
        noteRunStart();
    }

    void tapAndStep(int key)
    {
        keys->tap(key);
        step();
    }

    // The file once the writer of the player's files has done what it was given.
    ParsedSettings fileNow()
    {
        waitForFileWrites();
        return parseSettings(readAll(settingsFile()));
    }
};

TEST_F(KeptSettingsTest, WhatThePlayerChoseIsTheNextStartsBeginning)
{
    startRun();
    tapAndStep(GLFW_KEY_M);
    tapAndStep(GLFW_KEY_MINUS);
    tapAndStep(GLFW_KEY_MINUS);
    tapAndStep(GLFW_KEY_F11);
    ASSERT_NE(glfwGetWindowMonitor(window), nullptr);
    // Not while the choices are still moving.
    EXPECT_FALSE(fs::exists(settingsFile()));
    stepFrames(settingsSettleFrames);
    waitForFileWrites();

    const ParsedSettings written = fileNow();
    ASSERT_FALSE(written.corrupt) << written.problem;
    EXPECT_FALSE(written.values.soundOn);
    EXPECT_EQ(written.values.volume, 80);
    EXPECT_TRUE(written.values.fullScreen);
    // The window's size is the window's, not the full screen's.
    EXPECT_EQ(written.values.windowWidth, 1024);
    EXPECT_EQ(written.values.windowHeight, 768);

    // The next start, in a program that begins with the defaults.
    soundOn = true;
    setSoundVolume(fullVolume);
    askForWindow(WindowRequest{});
    loadKeptSettings();
    EXPECT_FALSE(soundOn);
    EXPECT_EQ(soundVolume, 80);
    EXPECT_TRUE(windowAskedFor().fullScreen);
    EXPECT_EQ(windowAskedFor().width, 1024);
    EXPECT_EQ(windowAskedFor().height, 768);
}

TEST_F(KeptSettingsTest, ClosingWritesWhatHadNotStoodLongEnough)
{
    startRun();
    tapAndStep(GLFW_KEY_KP_SUBTRACT);
    keepSettingsAtClose();
    EXPECT_EQ(playerFileWriter().finish(), "") << "quitting finishes the writes in hand";
    EXPECT_EQ(fileNow().values.volume, 90);
}

TEST_F(KeptSettingsTest, TheCommandLinesWindowIsNotWrittenBackButTheRestIs)
{
    fs::create_directories(settingsFile().parent_path());
    const std::string kept = "full_screen = on\nwindow_width = 1280\nwindow_height = 960\n";
    std::FILE* file = std::fopen(settingsFile().c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(kept.c_str(), file);
    std::fclose(file);

    loadKeptSettings();
    ASSERT_TRUE(windowAskedFor().fullScreen);
    // As the entry does with "marrowgate 1024 768 0", the test window's own
    // size: the command line's window for this run.
    askForWindow({1024, 768, false});
    noteRunStart();
    tapAndStep(GLFW_KEY_M);
    stepFrames(settingsSettleFrames);
    waitForFileWrites();

    const ParsedSettings written = fileNow();
    EXPECT_FALSE(written.values.soundOn);
    EXPECT_TRUE(written.values.fullScreen);
    EXPECT_EQ(written.values.windowWidth, 1280);
    EXPECT_EQ(written.values.windowHeight, 960);
}

// A full screen kept from the last run is taken up by the desktop support as
// the window opens; the kept settings hear of the open window before it or
// after it, and either way it is what the run asked for, not a choice to
// write again.
class KeptFullScreen : public KeptSettingsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KeptFullScreen, IsNotWrittenAgainWhicheverAdditionSeesTheWindowFirst)
{
    const bool desktopFirst = GetParam();
    fs::create_directories(settingsFile().parent_path());
    std::FILE* file = std::fopen(settingsFile().c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("full_screen = on\n", file);
    std::fclose(file);
    FileWrites writes(settingsFile().parent_path(), "settings.conf");

    loadKeptSettings();
    if (desktopFirst) {
        toggleFullScreen();
    }
    noteRunStart();
    if (!desktopFirst) {
        toggleFullScreen();
    }
    ASSERT_NE(glfwGetWindowMonitor(window), nullptr);
    stepFrames(3 * settingsSettleFrames);
    keepSettingsAtClose();
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(readAll(settingsFile()), "full_screen = on\n");
}

INSTANTIATE_TEST_SUITE_P(Orders, KeptFullScreen, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& desktopFirst) {
                             return std::string(desktopFirst.param ? "DesktopFirst" : "SettingsFirst");
                         });

TEST_F(KeptSettingsTest, TheMouseSpeedAndTheDeadZoneFromTheFileSteer)
{
    fs::create_directories(settingsFile().parent_path());
    std::FILE* file = std::fopen(settingsFile().c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("mouse_speed = 2.00\npad_dead_zone = 0.40\n", file);
    std::fclose(file);
    startRun();
    startGame();

    const float before = cameraYaw;
    keys->moveCursor(10.0, 0.0);
    step();
    EXPECT_FLOAT_EQ(cameraYaw - before, 10.0f * 0.008f);

    // A stick at 0.3 would steer with the game's own dead zone of 0.2.
    const float still = cameraYaw;
    keys->pad.connected = true;
    keys->pad.leftX = 0.3f;
    stepFrames(5);
    EXPECT_EQ(cameraYaw, still);
    keys->pad.leftX = 0.6f;
    step();
    EXPECT_GT(cameraYaw, still);
}

TEST_F(KeptSettingsTest, TheRenderScaleFromTheFileDrawsTheSceneAndAChoiceInTheGameIsWritten)
{
    fs::create_directories(settingsFile().parent_path());
    std::FILE* file = std::fopen(settingsFile().c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("render_scale = 60\n", file);
    std::fclose(file);
    startRun();
    step();
    EXPECT_EQ(renderScaleInUse(), 60);

    // As a screen of options would choose it.
    setRenderScaleChoice(automaticRenderScale);
    stepFrames(settingsSettleFrames + 1);
    EXPECT_EQ(fileNow().values.renderScale, automaticRenderScale);
}

TEST_F(KeptSettingsTest, TheVolumeKeysStepTheLevelSayItAndLeaveMAlone)
{
    const struct {
        int key;
        int level;
        const char* notice;
    } presses[] = {
        {GLFW_KEY_MINUS, 90, "Volume: 90 %"},
        {GLFW_KEY_KP_SUBTRACT, 80, "Volume: 80 %"},
        {GLFW_KEY_EQUAL, 90, "Volume: 90 %"},
        {GLFW_KEY_KP_ADD, 100, "Volume: 100 %"},
        {GLFW_KEY_KP_ADD, 100, "Volume: 100 %"},
        {GLFW_KEY_M, 100, ""},
        {GLFW_KEY_MINUS, 90, "Volume: 90 % (sound off: M)"},
        {GLFW_KEY_M, 90, ""},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.notice);
        clearNotice();
        tapAndStep(press.key);
        EXPECT_EQ(soundVolume, press.level);
        step();  // a notice shows from the frame after the one it was given in
        EXPECT_EQ(currentNotice(), press.notice);
    }
    EXPECT_TRUE(soundOn);

    // The notice stands for exactly its seconds of frames.
    tapAndStep(GLFW_KEY_MINUS);
    const int noticeFrames = static_cast<int>(volumeNoticeSeconds * 60 + 0.5);
    stepFrames(noticeFrames);
    EXPECT_EQ(currentNotice(), "Volume: 80 %");
    step();
    EXPECT_EQ(currentNotice(), "");
}

TEST(VolumeSteps, ALevelBetweenStepsGoesToTheNearerStepThatWay)
{
    const struct {
        int from;
        int down;
        int up;
    } steps[] = {{100, 90, 100}, {55, 50, 60}, {50, 40, 60}, {5, 0, 10}, {0, 0, 10}};
    for (const auto& s : steps) {
        EXPECT_EQ(volumeStepDown(s.from), s.down) << s.from;
        EXPECT_EQ(volumeStepUp(s.from), s.up) << s.from;
    }
}

// A German layout prints - and + on the keys where a US keyboard has / and ].
const char* germanKeyName(int key, int)
{
    switch (key) {
    case GLFW_KEY_SLASH:
        return "-";
    case GLFW_KEY_RIGHT_BRACKET:
        return "+";
    case GLFW_KEY_MINUS:
        return "\xc3\x9f";
    case GLFW_KEY_KP_ADD:
        return "+";
    default:
        return nullptr;
    }
}

TEST(VolumeKeys, TheKeysOfThePlayersLayoutThatPrintMinusAndPlus)
{
    EXPECT_EQ(keysPrinting("-", germanKeyName), std::vector<int>{GLFW_KEY_SLASH});
    // The keypad is bound anyway, whatever it prints.
    EXPECT_EQ(keysPrinting("+", germanKeyName), std::vector<int>{GLFW_KEY_RIGHT_BRACKET});
}

}  // namespace
