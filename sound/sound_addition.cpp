/*
 * Ties the sound device's life to the game's hooks and binds the sound keys. The layout's volume
 * keys wait for the opened window because GLFW must be running to name keys.
 */
#include "sound/sound_addition.h"

#include "app/game_sound.h"
#include "app/hooks.h"
#include "app/key_table.h"
#include "sound/openal_output.h"
#include "sound/volume_keys.h"

#include <GLFW/glfw3.h>

#include <memory>

namespace {

std::unique_ptr<OpenAlOutput> openAlOutput;

}  // namespace

void openSound()
{
    openAlOutput = OpenAlOutput::open();
    if (openAlOutput) {
        setSoundOutput(openAlOutput.get());
        applySoundSwitches();
    }
}

void closeSound()
{
    if (openAlOutput) {
        // Detached before it is destroyed, so `soundOutput()` never hands out a dead object.
        setSoundOutput(nullptr);
        openAlOutput.reset();
    }
}

void installSound()
{
    addHook(GamePoint::WindowOpened, openSound);
    addHook(GamePoint::WindowOpened, bindLayoutVolumeKeys);
    addHook(GamePoint::Closing, closeSound);
    bindKey(GLFW_KEY_M, toggleSound);
    bindVolumeKeys();
}
