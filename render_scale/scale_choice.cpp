/*
 * Holds the one chosen render scale and turns shares into steps and labels.
 */
#include "render_scale/scale_choice.h"

#include <algorithm>

namespace {

int chosen = fullRenderScale;

}  // namespace

std::vector<int> renderScaleChoices()
{
    std::vector<int> choices;
    for (int percent = fullRenderScale; percent >= leastRenderScale; percent -= renderScaleStep) {
        choices.push_back(percent);
    }
    choices.push_back(automaticRenderScale);
    return choices;
}

std::string renderScaleLabel(int choice)
{
    if (choice == automaticRenderScale) {
        return "auto";
    }
    return std::to_string(choice) + " %";
}

int nearestRenderScaleStep(int percent)
{
    // Cuts down to a step, then goes up if more than 5 was cut: 75 gives 70, 76 gives 80.
    const int clamped = std::clamp(percent, leastRenderScale, fullRenderScale);
    const int below = clamped - (clamped - leastRenderScale) % renderScaleStep;
    return clamped - below > renderScaleStep / 2 ? below + renderScaleStep : below;
}

int renderScaleChoice() { return chosen; }

void setRenderScaleChoice(int choice)
{
    // Automatic is 0, so it is tested before the clamp, which would make it 50.
    chosen = choice == automaticRenderScale ? choice : std::clamp(choice, leastRenderScale, fullRenderScale);
}
