#pragma once
// A whole game in the test window: the real setup, physics, renderer and
// rules, stepped frame by frame with scripted input and an exact clock.

#include "support/gl_fixture.h"
#include "support/saved_environment.h"
#include "support/scripted_input.h"
#include "support/stopped_wall_clock.h"
#include "support/temp_dir.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>

class GameTest : public GlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of the real main loop, `seconds` after the previous one.
    void step(double seconds = 1.0 / 60.0);
    void stepFrames(int frames, double seconds = 1.0 / 60.0);
    // Presses SPACE for one frame so the next frame runs the game.
    void startGame();
    // Puts the player at `origin` in a held frame, so the next running frame
    // evaluates the models around it.
    void placePlayer(const glm::vec3& origin);
    // Starts the game and sets the player just past the end of the course.
    void winTheGame();
    // Waits until the writer of the player's files has done every write
    // handed to it, and takes its news as the next frame would (the end
    // screen's record lines, its lines on standard error): the one way a test
    // knows that a write has landed, with no clock.
    void waitForFileWrites();
    // Back to a window of 1024x768 from full screen, frame by frame until
    // the game has heard of the size; the time-out only guards against a hang.
    void leaveFullScreen();
    // Where the kept settings live in the test's home.
    std::filesystem::path settingsFile() const;

    std::unique_ptr<ScriptedInput> keys;
    // HOME of the test, and every XDG folder in it: a game that ends keeps
    // its score here (data/), kept settings go to config/, a shot goes to
    // Pictures/Marrowgate.
    std::unique_ptr<TempDir> home;
    // The player's variables as they were before the test, put back after it.
    std::unique_ptr<SavedEnvironment> environment;
    // Stopped at 2026-12-17 15:32:00, local time: no name or date a test
    // sees depends on the second it runs in.
    std::unique_ptr<StoppedWallClock> wallClock;
};

// Resident memory of this process in bytes.
long residentBytes();
// Bytes handed out by malloc and not yet freed: steadier than the resident
// size, which keeps pages the allocator has not given back.
long heapBytesInUse();
