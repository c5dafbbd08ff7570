#include "options/option_rows.h"

#include <algorithm>
#include <cmath>

namespace {

// Hundredths, so that ten steps of 0.10 land on 1.00 exactly.
int hundredths(double value) { return static_cast<int>(std::lround(value * 100.0)); }

std::string onOff(bool on) { return on ? "on" : "off"; }

const std::vector<OptionRow> rows{
    {"Sound", SettingKey::Sound, true, [](const KeptSettings& s) { return onOff(s.soundOn); },
     [](KeptSettings& s, int) { s.soundOn = !s.soundOn; }},
    {"Volume", SettingKey::Volume, false, [](const KeptSettings& s) { return std::to_string(s.volume) + " %"; },
     [](KeptSettings& s, int direction) { s.volume = steppedOnGrid(s.volume, direction, 10, 0, 100); }},
    {"Mouse speed", SettingKey::MouseSpeed, false,
     [](const KeptSettings& s) { return settingText(s, SettingKey::MouseSpeed); },
     [](KeptSettings& s, int direction) {
         s.mouseSpeed = steppedOnGrid(hundredths(s.mouseSpeed), direction, 10, 25, 300) / 100.0;
     }},
    {"Pad dead zone", SettingKey::PadDeadZone, false,
     [](const KeptSettings& s) { return settingText(s, SettingKey::PadDeadZone); },
     [](KeptSettings& s, int direction) {
         s.padDeadZone = steppedOnGrid(hundredths(s.padDeadZone), direction, 5, 5, 50) / 100.0;
     }},
    {"Full screen", SettingKey::FullScreen, true, [](const KeptSettings& s) { return onOff(s.fullScreen); },
     [](KeptSettings& s, int) { s.fullScreen = !s.fullScreen; }},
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
    const int clamped = std::clamp(value, low, high);
    // From the grid point at or behind the value, one step on.
    if (direction < 0) {
        const int atOrAbove = (clamped + step - 1) / step * step;
        return std::max(low, atOrAbove - step);
    }
    const int atOrBelow = clamped / step * step;
    return std::min(high, atOrBelow + step);
}
