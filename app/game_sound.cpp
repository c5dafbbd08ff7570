#include "app/game_sound.h"

#include "app/game_state.h"
#include "sound/openal_output.h"

#include <memory>

bool soundOn = true;

namespace {

std::unique_ptr<OpenAlOutput> openAlOutput;

}  // namespace

void playSound(Sound effect)
{
    if (soundOn && !gamePaused) {
        soundOutput().playEffect(effect);
    }
}

void applySoundSwitches() { soundOutput().setAudible(soundOn && !gamePaused); }

void toggleSound()
{
    soundOn = !soundOn;
    applySoundSwitches();
}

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
        setSoundOutput(nullptr);
        openAlOutput.reset();
    }
}
