#pragma once
// Two frames that set the scale for the game's: clear and swap alone, and one
// full-screen textured quad without lighting (clear, quad, swap). Both run in
// the game's window with the game's fixed GL state (depth test and blending
// on), so ratios taken in one run compare like with like.

#include "stats.h"

// Frame times in seconds, one per frame, measured swap to swap.
FrameTimes clearSwapFrames(int frames);
FrameTimes texturedQuadFrames(int frames);

// A picture of `percent` of the window's size spread over the whole window
// with a linear filter, as the render scale does it (clear, upscale, swap),
// in two ways: a framebuffer blit, and a drawn quad sampling the picture
// with depth test and blending off.
FrameTimes upscaleBlitFrames(int frames, int percent);
FrameTimes upscaleQuadFrames(int frames, int percent);
