#pragma once
// The automatic render scale: the largest step of 100, 90 ... 50 that holds
// the display's rate, worked out from the frame times alone, so that a
// table of scripted frame times shows what it does.
//
// It steps down after a run of slow frames, as far as the fastest of them
// says it must, and up one step after a longer run of frames that would hold
// the rate even if all of their time grew with the larger step's pixels. A
// frame's time never grows faster than its pixels, so a step up is never
// taken back, and the scale does not flicker.

#include "render_scale/scale_choice.h"

struct AutoScale {
    int percent = fullRenderScale;  // the step the scene is drawn at
    int slowFrames = 0;             // frames in a row that missed the rate
    double fastestSlowSeconds = 0.0;  // the shortest of them
    int fastFrames = 0;             // frames in a row with room for the next step up
};

// About half a second at the rates that need a smaller step.
inline constexpr int slowRunFrames = 30;
// Three seconds at 60 frames a second.
inline constexpr int fastRunFrames = 180;

// The rate the automatic scale holds while frames are not paced by the display.
inline constexpr double uncappedTargetRate = 60.0;

// The state after one more frame, drawn at `state.percent` in `seconds`, for a
// rate of `targetRate` frames a second.
AutoScale nextAutoScale(AutoScale state, double seconds, double targetRate);
