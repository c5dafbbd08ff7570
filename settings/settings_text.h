#pragma once
// The settings file's text: plain "key = value" lines that a person can read
// and edit, comments on lines of their own that begin with '#', blank lines
// anywhere. Reading it is a pure function from text to a parsed result, and
// so is writing it back: no file, no clock.
//
// The format only grows: a later version adds keys and never changes what a
// key means, so an earlier game reads the keys it knows and keeps every other
// line as it was when it rewrites the file.

#include "render_scale/scale_choice.h"

#include <cstddef>
#include <string>
#include <vector>

inline constexpr int settingsVersion = 1;
// Far beyond any file the game writes or a person edits; a larger one is no settings file.
inline constexpr std::size_t maxSettingsBytes = 16 * 1024;
inline constexpr std::size_t maxSettingsLineLength = 512;

// Every choice the game keeps between runs, with the game's own start values.
struct KeptSettings {
    bool soundOn = true;        // M
    int volume = 100;           // percent: - and +
    bool fullScreen = false;    // F11, Alt+Enter
    int windowWidth = 1024;     // the window's size when not full screen
    int windowHeight = 768;
    double mouseSpeed = 1.0;    // times the game's own steering per pixel of mouse motion
    double padDeadZone = 0.2;   // the stick's deflection that does not steer
    int renderScale = fullRenderScale;  // the 3-D view's share of the window, or automaticRenderScale
    bool frameCap = false;              // frames wait for the display, at its own rate
};

enum class SettingKey {
    Sound,
    Volume,
    FullScreen,
    WindowWidth,
    WindowHeight,
    MouseSpeed,
    PadDeadZone,
    RenderScale,
    FrameCap,
};
inline constexpr int settingKeyCount = 9;
// Every key, in the order a new file lists them.
std::vector<SettingKey> allSettingKeys();

// The key's name in the file: sound, volume, full_screen, window_width,
// window_height, mouse_speed, pad_dead_zone, render_scale, frame_cap.
const char* settingName(SettingKey key);
// The value as the file writes it: "on"/"off", whole numbers, decimals with two places, "auto".
std::string settingText(const KeptSettings& settings, SettingKey key);
// The range a person may give, in words: "on or off", "0 to 100", "0.25 to 3.00".
std::string settingRange(SettingKey key);
// `to` takes `from`'s value of the key.
void copySetting(KeptSettings& to, const KeptSettings& from, SettingKey key);
// Every value brought into its range.
KeptSettings clampedSettings(KeptSettings settings);
// The keys whose values read differently in the file.
std::vector<SettingKey> differingSettings(const KeptSettings& before, const KeptSettings& after);
// Every key holds the very same value, so none reads differently: a test
// that formats nothing, for asking in every frame.
bool equalSettings(const KeptSettings& a, const KeptSettings& b);

struct SettingsLine {
    std::string text;  // as in the file, without its line end
    std::string key;   // empty for a blank line or a comment
};

struct ParsedSettings {
    // Not a settings file at all: the game starts with the defaults and the
    // file is kept aside. `problem` says what was wrong, for one line of output.
    bool corrupt = false;
    std::string problem;
    int version = 0;  // 0 where the file names none
    std::vector<SettingsLine> lines;
    // The defaults, with every known key's value from the file over them.
    KeptSettings values;
    // One line for each value that was out of range (and clamped) or not
    // understood (and left at its default): "line 3: volume = 150 is out of range ...".
    std::vector<std::string> notes;
};

ParsedSettings parseSettings(const std::string& text);

// The file's new text: `values` for the keys in `changed`, written where the
// file had them (at the line that counted, the last); every other line as it
// was, comments and unknown keys included; a key the file lacks added at the
// end with its value in `values`. An empty `onDisk` (no file yet) gives a
// whole new file with a few lines of comment at the top.
std::string formatSettings(const ParsedSettings& onDisk, const KeptSettings& values,
                           const std::vector<SettingKey>& changed);
