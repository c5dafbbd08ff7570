#pragma once
// The picture follows the window's client size: after a resize the viewport,
// the camera's aspect, the text projection and the centred texts use the new
// size. A window without area (minimised) keeps the last picture's
// projections: there is nothing to draw into, and no size to divide by.
//
// The size that counts is the framebuffer's, in pixels. A desktop that scales
// windows gives a window of 800x600 screen units a framebuffer of 1600x1200
// pixels; a viewport of the window's size would fill one corner of it.

#include <glm/glm.hpp>

struct GLFWwindow;

// Reads the window's framebuffer size in pixels: glfwGetFramebufferSize. A
// test puts a reader here to play a scaled desktop on one that is not.
using FramebufferSizeReader = void (*)(GLFWwindow* window, int* width, int* height);
extern FramebufferSizeReader framebufferSizeReader;

// The framebuffer's pixels for a client size in screen units, at the scale
// the desktop gives the window now.
glm::ivec2 framebufferPixels(int width, int height);

// The setup: the size the window has, read from its framebuffer into
// windowWidth and windowHeight, with nothing else following it yet.
void readFramebufferSize();
// Keeps the size in windowWidth and windowHeight; for a window with area it
// also rebuilds the projection with the new aspect and uploads the text
// projection.
void followWindowSize(int width, int height);
// The viewport and everything followWindowSize keeps, for a framebuffer of
// this many pixels.
void followFramebuffer(int pixelWidth, int pixelHeight);
// False while the window is 0 pixels wide or high.
bool windowHasArea();
// windowWidth / windowHeight; the camera's aspect so far while the window has no area.
float windowAspect();
