/*
 * Carries one changed setting from the options screen into the game and has it kept. The key picks
 * the single field of `wanted` that giveTheGame applies; the other fields are ignored.
 */
#include "options/option_values.h"

#include "app/entry.h"
#include "app/game_setup.h"
#include "app/game_sound.h"
#include "app/pause.h"
#include "app/steering.h"
#include "desktop/display_mode.h"
#include "render_scale/scale_choice.h"
#include "settings/kept_settings.h"

#include <GLFW/glfw3.h>

namespace {

bool fullScreenNow() { return window != nullptr && glfwGetWindowMonitor(window) != nullptr; }

void giveTheGame(const KeptSettings& wanted, SettingKey key)
{
    switch (key) {
    case SettingKey::Sound:
        // The game is given a toggle, not a value, so it is called only when the two differ;
        // otherwise a matching state would be flipped away.
        if (soundOn != wanted.soundOn) {
            toggleSound();
        }
        return;
    case SettingKey::Volume:
        setSoundVolume(wanted.volume);
        return;
    case SettingKey::FullScreen:
        if (window != nullptr && fullScreenNow() != wanted.fullScreen) {
            toggleFullScreen();
        }
        return;
    // The player's own steering: a replay that plays steers with its run's
    // until it is left.
    case SettingKey::MouseSpeed:
        // Both steering values are set together, so the dead zone is passed back as it stands. The
        // setting is a factor: 1.5 gives one and a half times the default per pixel.
        setPlayersSteering({defaultMouseSteeringPerPixel * static_cast<float>(wanted.mouseSpeed),
                            playersSteering().padDeadZone});
        return;
    case SettingKey::PadDeadZone:
        setPlayersSteering({playersSteering().mouseSteeringPerPixel, static_cast<float>(wanted.padDeadZone)});
        return;
    case SettingKey::RenderScale:
        setRenderScaleChoice(wanted.renderScale);
        return;
    case SettingKey::FrameCap:
        setFrameCap(wanted.frameCap);
        return;
    case SettingKey::WindowWidth:
    case SettingKey::WindowHeight:
        // The window's size is the window's: a player drags it.
        return;
    }
}

}  // namespace

KeptSettings optionValuesNow() { return settingsInGame(); }

void changeOptionValue(const KeptSettings& wanted, SettingKey key)
{
    // keepSettingsNow is passed no settings, so the game takes the new value first.
    giveTheGame(wanted, key);
    keepSettingsNow();
}

void pauseUnderOptions() { pauseRunningGame(PauseReason::Screen); }
