#include "app/game_sound.h"

#include "app/game_state.h"

bool soundOn = true;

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
