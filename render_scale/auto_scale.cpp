#include "render_scale/auto_scale.h"

#include <algorithm>

namespace {

// A frame's time if all of it grew or shrank with the picture's pixels.
double timeAtPixelsOf(double seconds, int fromPercent, int toPercent)
{
    const double ratio = static_cast<double>(toPercent) / static_cast<double>(fromPercent);
    return seconds * ratio * ratio;
}

// At least one step down, and further while even the fastest frame of the
// slow run, shrunk with the pixels, would miss the rate: that shrinking
// assumes every part of the frame gets cheaper, so it never goes too far.
int stepDown(int percent, double fastestSlowSeconds, double budget)
{
    int step = percent - renderScaleStep;
    while (step > leastRenderScale && timeAtPixelsOf(fastestSlowSeconds, percent, step) > budget) {
        step -= renderScaleStep;
    }
    return step < leastRenderScale ? leastRenderScale : step;
}

AutoScale settledAt(int percent)
{
    AutoScale state;
    state.percent = percent;
    return state;
}

}  // namespace

AutoScale nextAutoScale(AutoScale state, double seconds, double targetRate)
{
    const double budget = 1.0 / targetRate;
    if (seconds > budget) {
        state.fastFrames = 0;
        if (state.percent == leastRenderScale) {
            return state;
        }
        state.fastestSlowSeconds = state.slowFrames == 0 ? seconds : std::min(state.fastestSlowSeconds, seconds);
        if (++state.slowFrames >= slowRunFrames) {
            return settledAt(stepDown(state.percent, state.fastestSlowSeconds, budget));
        }
        return state;
    }
    state.slowFrames = 0;
    const int larger = state.percent + renderScaleStep;
    if (state.percent == fullRenderScale || timeAtPixelsOf(seconds, state.percent, larger) > budget) {
        state.fastFrames = 0;
        return state;
    }
    if (++state.fastFrames >= fastRunFrames) {
        return settledAt(larger);
    }
    return state;
}
