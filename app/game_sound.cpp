/*
 * Decides whether an effect sounds, and passes volume and audibility on to the output.
 */
#include "app/game_sound.h"

#include "app/game_state.h"

#include <algorithm>

bool soundOn = true;
int soundVolume = fullVolume;

void playSound(Sound effect)
{
    // An effect refused here is dropped, not played later.
    if (soundOn && !gamePaused) {
        soundOutput().playEffect(effect);
    }
}

void applySoundSwitches()
{
    // 80 goes out as 0.8; without the cast the integer division would give 0.
    soundOutput().setVolume(static_cast<float>(soundVolume) / fullVolume);
    soundOutput().setAudible(soundOn && !gamePaused);
}

void setSoundVolume(int percent)
{
    soundVolume = std::clamp(percent, 0, fullVolume);
    soundOutput().setVolume(static_cast<float>(soundVolume) / fullVolume);
}

void toggleSound()
{
    soundOn = !soundOn;
    applySoundSwitches();
}
