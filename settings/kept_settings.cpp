#include "settings/kept_settings.h"

#include "app/entry.h"
#include "app/game_setup.h"
#include "app/game_sound.h"
#include "app/hooks.h"
#include "app/steering.h"
#include "app/window_request.h"
#include "app/window_size.h"
#include "render_scale/scale_choice.h"
#include "settings/settings_store.h"
#include "storage/file_writer.h"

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

// One for the whole program, so that a folder that cannot be written is
// reported once; only the writer's jobs use it, whose lines it writes.
SettingsStore& writersSettingsStore(std::ostream& lines)
{
    static SettingsStore store(lines);
    return store;
}

constexpr const char* keptByTheWriter = "the settings";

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
    playerFileWriter().post(keptByTheWriter, [file = keeping.file, now, changed](std::ostream& lines,
                                                                                 const LockWait& wait) {
        return FileWriter::Done{writersSettingsStore(lines).save(file, now, changed, wait) != SettingsSave::GaveUp,
                                {}};
    });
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
    askForWindow({settings.windowWidth, settings.windowHeight, settings.fullScreen});
    setPlayersSteering({defaultMouseSteeringPerPixel * static_cast<float>(settings.mouseSpeed),
                        static_cast<float>(settings.padDeadZone)});
    setRenderScaleChoice(settings.renderScale);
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
    // The player's own steering, whatever steers a replay that plays.
    const Steering& steering = playersSteering();
    settings.mouseSpeed = static_cast<double>(steering.mouseSteeringPerPixel / defaultMouseSteeringPerPixel);
    settings.padDeadZone = static_cast<double>(steering.padDeadZone);
    settings.renderScale = renderScaleChoice();
    settings.frameCap = frameCapOn();
    return clampedSettings(settings);
}

void loadKeptSettings()
{
    keeping = KeepingState{};
    keeping.file = settingsFileFromEnvironment();
    SettingsStore reader(std::cerr);
    const ReadSettings read = reader.read(keeping.file);
    applySettings(read.values);
    if (read.bad) {
        // A write like any other: the start does not wait on a lock either.
        playerFileWriter().post(keptByTheWriter, [file = keeping.file](std::ostream& lines, const LockWait& wait) {
            writersSettingsStore(lines).setAsideIfBad(file, wait);
            return FileWriter::Done{};
        });
    }
    keeping.active = true;
}

void noteRunStart()
{
    if (!keeping.active) {
        return;
    }
    // The window this run asked for: the command line's, else the kept one.
    // A window opened in full screen goes back to its size, and a full screen
    // the desktop support has yet to take up is no choice to write either.
    const WindowRequest& asked = windowAskedFor();
    keeping.windowedWidth = asked.width;
    keeping.windowedHeight = asked.height;
    keeping.written = settingsInGame();
    keeping.written.fullScreen = asked.fullScreen;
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
    // Most frames change nothing, which the values tell without the file's
    // reading of them; a value that changed may still read as before.
    if (!equalSettings(keeping.lastSeen, now) && !differingSettings(keeping.lastSeen, now).empty()) {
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
