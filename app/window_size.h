#pragma once
// The picture follows the window's client size: after a resize the viewport,
// the camera's aspect, the text projection and the centred texts use the new
// size. A window without area (minimised) keeps the last picture's
// projections: there is nothing to draw into, and no size to divide by.

// Keeps the size in windowWidth and windowHeight; for a window with area it
// also rebuilds the projection with the new aspect and uploads the text
// projection.
void followWindowSize(int width, int height);
// False while the window is 0 pixels wide or high.
bool windowHasArea();
// windowWidth / windowHeight; the camera's aspect so far while the window has no area.
float windowAspect();
