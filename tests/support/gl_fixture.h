#pragma once
// A real OpenGL 3.3 core context for tests: a hidden GLFW window on the
// virtual X server the test command starts. One window per test process,
// made on first use and kept, because creating contexts is slow on llvmpipe.

#include <gtest/gtest.h>

struct GLFWwindow;

// Creates (once) the hidden window, makes it current, loads GL entry points
// and points the game's `window`, `windowWidth` and `windowHeight` at it.
GLFWwindow* sharedTestWindow();

class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
};
