/*
 * Steps the volume by key press and shows each new level as a notice. The US and keypad keys are
 * bound first; once GLFW runs, a search by printed character adds the keys of the player's layout.
 */
#include "sound/volume_keys.h"

#include "app/game_sound.h"
#include "app/key_table.h"
#include "render/hud_lines.h"

#include <GLFW/glfw3.h>

#include <algorithm>

int volumeStepDown(int percent)
{
    // Rounds up to a whole step, then goes one below: 75 gives 80, then 70, while 70 stays 70 and
    // gives 60.
    const int stepAbove = (std::clamp(percent, 0, fullVolume) + volumeStep - 1) / volumeStep * volumeStep;
    return std::max(0, stepAbove - volumeStep);
}

int volumeStepUp(int percent)
{
    // Rounds down first: 75 gives 70, then 80; at 100 the sum of 110 is cut back to 100.
    const int stepBelow = std::clamp(percent, 0, fullVolume) / volumeStep * volumeStep;
    return std::min(fullVolume, stepBelow + volumeStep);
}

std::string volumeNotice(int percent, bool soundIsOn)
{
    std::string text = "Volume: " + std::to_string(percent) + " %";
    if (!soundIsOn) {
        text += " (sound off: M)";
    }
    return text;
}

namespace {

void turnVolumeTo(int percent)
{
    setSoundVolume(percent);
    // Reads the level back after setting it, so the notice shows what was kept rather than what
    // was asked for.
    showNotice(volumeNotice(soundVolume, soundOn), volumeNoticeSeconds);
}

}  // namespace

void turnVolumeDown() { turnVolumeTo(volumeStepDown(soundVolume)); }

void turnVolumeUp() { turnVolumeTo(volumeStepUp(soundVolume)); }

std::vector<int> keysPrinting(const std::string& printed, KeyNamer keyName)
{
    std::vector<int> keys;
    // GLFW names only the printable keys: these two ranges.
    const auto look = [&](int first, int last) {
        for (int key = first; key <= last; ++key) {
            const char* name = keyName(key, 0);
            // GLFW returns null for a key without a printable name, and comparing a string with
            // null is undefined.
            if (name != nullptr && printed == name) {
                keys.push_back(key);
            }
        }
    };
    look(GLFW_KEY_SPACE, GLFW_KEY_GRAVE_ACCENT);
    look(GLFW_KEY_WORLD_1, GLFW_KEY_WORLD_2);
    return keys;
}

void bindVolumeKeys()
{
    bindKey(GLFW_KEY_MINUS, turnVolumeDown);
    bindKey(GLFW_KEY_KP_SUBTRACT, turnVolumeDown);
    // "+" is Shift and "=" on a US keyboard: the key counts with or without Shift.
    bindKey(GLFW_KEY_EQUAL, turnVolumeUp);
    bindKey(GLFW_KEY_KP_ADD, turnVolumeUp);
}

void bindLayoutVolumeKeys()
{
    // Later calls return early, so the layout's keys are bound only once.
    static bool bound = false;
    if (bound) {
        return;
    }
    bound = true;
    for (const int key : keysPrinting("-", glfwGetKeyName)) {
        // `bindVolumeKeys()` has this key already; the keypad's keys lie outside the searched
        // ranges.
        if (key != GLFW_KEY_MINUS) {
            bindKey(key, turnVolumeDown);
        }
    }
    for (const int key : keysPrinting("+", glfwGetKeyName)) {
        if (key != GLFW_KEY_EQUAL) {
            bindKey(key, turnVolumeUp);
        }
    }
}
