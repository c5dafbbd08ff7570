/*
 * Runs the real game inside a test whose clock, input and player folders are its own. SetUp
 * redirects the environment, stops the wall clock, resets the globals that outlive a game and only
 * then sets the game up; TearDown undoes this, starting with the pending file writes. Between them
 * a test moves the game on through step, which the other helpers build on, so game time passes
 * only as the scripted clock is advanced.
 */
#include "support/game_fixture.h"

#include "app/entry.h"
#include "app/game_setup.h"
#include "app/game_sound.h"
#include "app/game_state.h"
#include "app/main_loop.h"
#include "app/options.h"
#include "app/pause.h"
#include "app/steering.h"
#include "app/window_request.h"
#include "game/additions.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "options/options_screen.h"
#include "pad/pad_controls.h"
#include "render/hud_lines.h"
#include "render/texture.h"
#include "render_scale/scale_choice.h"
#include "scene/frustum.h"
#include "settings/kept_settings.h"
#include "scores/score_keeping.h"
#include "storage/file_writer.h"
#include "support/body_placement.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>
#include <malloc.h>
#include <unistd.h>

namespace {

// Where the player's files go: HOME and each XDG folder, by their subfolder of the test's home.
const std::pair<const char*, const char*> playerVariables[] = {
    {"HOME", ""},
    {"XDG_DATA_HOME", "data"},
    {"XDG_CONFIG_HOME", "config"},
    {"XDG_CACHE_HOME", "cache"},
    {"XDG_STATE_HOME", "state"},
    {"XDG_PICTURES_DIR", "Pictures"},
};

// Option values outlive a game in the program; a test must not see the last one's.
void resetProgramWideValues()
{
    showHelp = false;
    wireFrame = false;
    transparencyBlend = false;
    mipMappingLabel = "off";
    textureSamplingQuality = 1;
    mipMappingQuality = 1;
    viewFrustumCulling = false;
    setPause(PauseState{});
    soundOn = true;
    soundVolume = fullVolume;
    setPlayersSteering(Steering{});
    steerRunAsThePlayer();
    askForWindow(WindowRequest{});
    setRenderScaleChoice(fullRenderScale);
    setFrameCap(false);
    forgetOptionsScreen();
    forgetKeptSettings();
    lastCrashTime = 0.0;
    lastCollectTime = 0.0;
    forgetPad();
    forgetScoreReports();
    clearNotice();
    // The tests of a process share one GL context, so a polygon mode left by one would carry into
    // the next. This call also needs that context to be current already.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

}  // namespace

void GameTest::SetUp()
{
    GlTest::SetUp();
    home = std::make_unique<TempDir>();
    std::vector<std::string> names;
    for (const auto& [name, folder] : playerVariables) {
        names.emplace_back(name);
    }
    // Must come before the setenv calls below, or the values saved would be the test's own.
    environment = std::make_unique<SavedEnvironment>(names);
    for (const auto& [name, folder] : playerVariables) {
        // HOME has an empty subfolder and so gets the temporary folder itself; XDG_DATA_HOME gets
        // its data folder.
        const std::filesystem::path value = *folder ? home->path() / folder : home->path();
        setenv(name, value.c_str(), 1);
    }
    wallClock = std::make_unique<StoppedWallClock>(2026, 12, 17, 15, 32, 0);
    // The game as it ships: every addition listens, as in the program.
    installAdditions();
    keys = std::make_unique<ScriptedInput>();
    keys->setTime(100.0);
    resetProgramWideValues();
    // The test window set these to its own size; the game setup must read the
    // size itself, so a test can tell when it does not.
    windowWidth = 0;
    windowHeight = 0;
    setupGame();
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    // Frame timing starts from the scripted clock, so the first step is measured from here and not
    // from a time left by an earlier test.
    frameTime = keys->getTime();
}

void GameTest::TearDown()
{
    // Nothing a test handed the writer lands in the next one's files or lines.
    waitForFileWrites();
    shutdownGame();
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    keys.reset();
    wallClock.reset();
    // The variables are put back before the folder they pointed into is given up.
    environment.reset();
    home.reset();
}

void GameTest::step(double seconds)
{
    // The clock moves first, so the frame that follows already sees the new time.
    keys->advanceTime(seconds);
    runFrame();
}

void GameTest::stepFrames(int frames, double seconds)
{
    for (int i = 0; i < frames; ++i) {
        step(seconds);
    }
}

void GameTest::startGame()
{
    keys->tap(GLFW_KEY_SPACE);
    step();
}

void GameTest::leaveFullScreen()
{
    if (glfwGetWindowMonitor(window) == nullptr) {
        return;
    }
    glfwSetWindowMonitor(window, nullptr, 0, 0, 1024, 768, GLFW_DONT_CARE);
    // Real time bounds the wait, since the window system answers in real time while step advances
    // only the scripted clock.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (glm::ivec2(windowWidth, windowHeight) != glm::ivec2(1024, 768) &&
           std::chrono::steady_clock::now() < giveUp) {
        glfwWaitEventsTimeout(0.05);
        step();
    }
}

std::filesystem::path GameTest::settingsFile() const
{
    return home->path() / "config" / "marrowgate" / "settings.conf";
}

void GameTest::waitForFileWrites()
{
    // Draining first means that the news taken next covers every write handed over before this
    // call.
    playerFileWriter().drain();
    playerFileWriter().tellFinished(std::cerr);
}

void GameTest::placePlayer(const glm::vec3& origin)
{
    pauseFor(PauseReason::Player);
    placeBody(*player, origin);
    step();
    // Replaces the whole pause state, so a pause that was on before the call ends too.
    setPause(PauseState{});
}

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    // The first two fields of statm are total and resident size, both in pages: 5000 resident
    // pages of 4096 bytes make 20480000 bytes. If the file can't be read the result is 0.
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

long heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // Blocks that malloc maps on their own are counted only in hblkhd, so uordblks alone would
    // miss large allocations.
    return static_cast<long>(info.uordblks + info.hblkhd);
}

void GameTest::winTheGame()
{
    startGame();
    placePlayer(glm::vec3(0.0f, 5.0f, static_cast<float>(currentLevel->getLength() + 8) + 0.6f));
    // At most 30 frames, half a second of game time. The loop also stops at a lost game, which is
    // why gameWon is checked afterwards; a failed check leaves this function only, not the calling
    // test.
    for (int i = 0; i < 30 && !gameEnded; ++i) {
        step();
    }
    ASSERT_TRUE(gameWon);
}
