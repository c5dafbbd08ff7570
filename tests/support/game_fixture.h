#pragma once
// A whole game in the test window: the real setup, physics, renderer and
// rules, stepped frame by frame with scripted input and an exact clock.

#include "support/gl_fixture.h"
#include "support/scripted_input.h"
#include "support/temp_dir.h"

#include <glm/glm.hpp>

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

    std::unique_ptr<ScriptedInput> keys;
    // HOME, XDG_DATA_HOME and XDG_CONFIG_HOME of the test: a game that ends
    // keeps its score here, and kept settings go here too.
    std::unique_ptr<TempDir> home;
};

// Resident memory of this process in bytes.
long residentBytes();
// Bytes handed out by malloc and not yet freed: steadier than the resident
// size, which keeps pages the allocator has not given back.
long heapBytesInUse();
