/*
 * Turns a sound into its WAV path by a switch without a default, so a compiler's switch warning
 * can point out a new enumerator that has no path.
 */
#include "sound/sound_files.h"

const char* soundFile(Sound sound)
{
    switch (sound) {
    case Sound::Jump:
        return "../Sounds/jump.wav";
    case Sound::Collect:
        return "../Sounds/collect.wav";
    case Sound::Crash:
        return "../Sounds/crash.wav";
    case Sound::Splash:
        return "../Sounds/splash.wav";
    case Sound::GameOver:
        return "../Sounds/game_over.wav";
    case Sound::Win:
        return "../Sounds/win.wav";
    case Sound::Ambience:
        return "../Sounds/ambience.wav";
    }
    return "";
}
