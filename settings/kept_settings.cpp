#include "settings/kept_settings.h"

#include "app/entry.h"
#include "app/game_setup.h"
#include "app/game_sound.h"
#include "app/hooks.h"
#include "app/player_control.h"
#include "app/window_size.h"
#include "settings/settings_store.h"

#include <GLFW/glfw3.h>
#include <glm/glm.hpp>

#include <filesystem>
#include <iostream>

namespace {

struct KeepingState {
    bool active = false;  // the file was read: changes are kept from here on
    std::filesystem::path file;
    KeptSettings written;  // what the file holds of this run's choices
    KeptSettings lastSeen;
    int framesStill = 0;
    int windowedWidth = 0;  // the window's size when it was last not full screen
    int windowedHeight = 0;
    glm::ivec2 pixelsSeen{0};  // the picture's size when that was last read
};

KeepingState keeping;

// One for the whole program, so that a folder that cannot be written is reported once.
SettingsStore& gameSettingsStore()
{
    static SettingsStore store(std::cerr);
    return store;
}

// The size in screen units, as a window is opened with: on a desktop that
// scales windows, the picture's pixels (windowWidth, windowHeight) are more.
// Asked of the X server only when the picture's size has changed.
void followWindowedSize()
{
    if (window == nullptr || glfwGetWindowMonitor(window) != nullptr || !windowHasArea()) {
        return;
    }
    if (windowWidth == keeping.pixelsSeen.x && windowHeight == keeping.pixelsSeen.y) {
        return;
    }
    keeping.pixelsSeen = glm::ivec2(windowWidth, windowHeight);
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window, &width, &height);
    if (width > 0 && height > 0) {
        keeping.windowedWidth = width;
        keeping.windowedHeight = height;
    }
}

void writeChanges()
{
    const KeptSettings now = settingsInGame();
    const std::vector<SettingKey> changed = differingSettings(keeping.written, now);
    if (changed.empty()) {
        return;
    }
    gameSettingsStore().save(keeping.file, now, changed);
    // Written or not, tried once: a folder that cannot be written is not
    // tried again every frame, only at the next change.
    for (const SettingKey key : changed) {
        copySetting(keeping.written, now, key);
    }
}

}  // namespace

void applySettings(const KeptSettings& settings)
{
    soundOn = settings.soundOn;
    setSoundVolume(settings.volume);
    startWindow.width = settings.windowWidth;
    startWindow.height = settings.windowHeight;
    startWindow.fullScreen = settings.fullScreen;
    mouseSteeringPerPixel = defaultMouseSteeringPerPixel * static_cast<float>(settings.mouseSpeed);
    padDeadZone = static_cast<float>(settings.padDeadZone);
    setFrameCap(settings.frameCap);
}

KeptSettings settingsInGame()
{
    KeptSettings settings;
    settings.soundOn = soundOn;
    settings.volume = soundVolume;
    settings.fullScreen = window != nullptr && glfwGetWindowMonitor(window) != nullptr;
    settings.windowWidth = keeping.windowedWidth;
    settings.windowHeight = keeping.windowedHeight;
    settings.mouseSpeed = static_cast<double>(mouseSteeringPerPixel / defaultMouseSteeringPerPixel);
    settings.padDeadZone = static_cast<double>(padDeadZone);
    settings.frameCap = frameCapOn();
    return clampedSettings(settings);
}

void loadKeptSettings()
{
    keeping = KeepingState{};
    keeping.file = settingsFileFromEnvironment();
    applySettings(gameSettingsStore().load(keeping.file));
    keeping.active = true;
}

void noteRunStart()
{
    if (!keeping.active) {
        return;
    }
    // Until the setup, these still hold the size the window was asked for:
    // the command line's, else the kept one. A window opened in full screen
    // goes back to it.
    keeping.windowedWidth = windowWidth;
    keeping.windowedHeight = windowHeight;
    keeping.written = settingsInGame();
    keeping.lastSeen = keeping.written;
    keeping.framesStill = 0;
}

void keepChangedSettings()
{
    if (!keeping.active) {
        return;
    }
    followWindowedSize();
    const KeptSettings now = settingsInGame();
    if (!differingSettings(keeping.lastSeen, now).empty()) {
        keeping.lastSeen = now;
        keeping.framesStill = 0;
        return;
    }
    if (keeping.framesStill < settingsSettleFrames && ++keeping.framesStill == settingsSettleFrames) {
        writeChanges();
    }
}

void keepSettingsNow()
{
    if (!keeping.active) {
        return;
    }
    followWindowedSize();
    writeChanges();
    keeping.lastSeen = settingsInGame();
    keeping.framesStill = settingsSettleFrames;
}

void keepSettingsAtClose()
{
    if (keeping.active) {
        followWindowedSize();
        writeChanges();
    }
}

void forgetKeptSettings() { keeping = KeepingState{}; }

void installSettings()
{
    addHook(GamePoint::ProgramStart, loadKeptSettings);
    addHook(GamePoint::WindowOpened, noteRunStart);
    addHook(GamePoint::Controls, keepChangedSettings);
    addHook(GamePoint::Closing, keepSettingsAtClose);
}
