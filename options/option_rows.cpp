/*
 * Holds the table of option rows and the arithmetic they step with. A row pairs a reader, which
 * turns settings into the text shown, with a stepper, which edits only the settings handed to it;
 * giving the result to the game is the caller's part. Numeric rows step whole numbers through
 * steppedOnGrid, fractional settings by way of hundredths, while switch rows flip and ignore the
 * direction.
 */
#include "options/option_rows.h"

#include "render_scale/scale_choice.h"

#include <algorithm>
#include <cmath>

namespace {

// Hundredths, so that ten steps of 0.10 land on 1.00 exactly.
int hundredths(double value) { return static_cast<int>(std::lround(value * 100.0)); }

std::string onOff(bool on) { return on ? "on" : "off"; }

// 50 % up to 100 %, and past the picture as built the automatic choice: one
// step to the right of the default, where a slow machine's player looks.
void stepRenderScale(KeptSettings& settings, int direction)
{
    // Automatic lies beyond the top of the range: left from it gives fullRenderScale, right stays
    // where it is.
    if (settings.renderScale == automaticRenderScale) {
        settings.renderScale = direction < 0 ? fullRenderScale : automaticRenderScale;
    } else if (direction > 0 && settings.renderScale >= fullRenderScale) {
        settings.renderScale = automaticRenderScale;
    } else {
        settings.renderScale =
            steppedOnGrid(settings.renderScale, direction, renderScaleStep, leastRenderScale, fullRenderScale);
    }
}

const std::vector<OptionRow> rows{
    {"Sound", SettingKey::Sound, true, [](const KeptSettings& s) { return onOff(s.soundOn); },
     [](KeptSettings& s, int) { s.soundOn = !s.soundOn; }},
    {"Volume", SettingKey::Volume, false, [](const KeptSettings& s) { return std::to_string(s.volume) + " %"; },
     [](KeptSettings& s, int direction) { s.volume = steppedOnGrid(s.volume, direction, 10, 0, 100); }},
    {"Mouse speed", SettingKey::MouseSpeed, false,
     [](const KeptSettings& s) { return settingText(s, SettingKey::MouseSpeed); },
     [](KeptSettings& s, int direction) {
         // The grid counts from 0, not from the low end: 0.25 steps right to 0.30, and 0.30 steps
         // left to 0.25, where the range ends.
         s.mouseSpeed = steppedOnGrid(hundredths(s.mouseSpeed), direction, 10, 25, 300) / 100.0;
     }},
    {"Pad dead zone", SettingKey::PadDeadZone, false,
     [](const KeptSettings& s) { return settingText(s, SettingKey::PadDeadZone); },
     [](KeptSettings& s, int direction) {
         s.padDeadZone = steppedOnGrid(hundredths(s.padDeadZone), direction, 5, 5, 50) / 100.0;
     }},
    {"Full screen", SettingKey::FullScreen, true, [](const KeptSettings& s) { return onOff(s.fullScreen); },
     [](KeptSettings& s, int) { s.fullScreen = !s.fullScreen; }},
    {"Render scale", SettingKey::RenderScale, false,
     [](const KeptSettings& s) { return renderScaleLabel(s.renderScale); }, stepRenderScale},
    {"Frame-rate cap", SettingKey::FrameCap, true,
     [](const KeptSettings& s) {
         return std::string(s.frameCap ? "on - the display's own rate" : "off - no wait for the display");
     },
     [](KeptSettings& s, int) { s.frameCap = !s.frameCap; }},
};

}  // namespace

const std::vector<OptionRow>& optionRows() { return rows; }

int steppedOnGrid(int value, int direction, int step, int low, int high)
{
    // A value outside the range steps from its nearer end: 140 in a range up to 100 goes down to
    // 90 with a step of 10.
    const int clamped = std::clamp(value, low, high);
    // From the grid point at or behind the value, one step on.
    if (direction < 0) {
        // Rounds up to the grid: with step 10, 47 becomes 50 and the result is 40. Division
        // truncates toward zero, so the range must not reach below 0.
        const int atOrAbove = (clamped + step - 1) / step * step;
        return std::max(low, atOrAbove - step);
    }
    const int atOrBelow = clamped / step * step;
    return std::min(high, atOrBelow + step);
}
