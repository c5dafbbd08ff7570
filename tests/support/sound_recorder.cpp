/*
 * Logs the game's sound requests in order of arrival, stamped with the global frameTime, so that a
 * test can ask which effects fell in a given frame. Audibility and ambience are also held as flags
 * beside the log, which is why they outlast clear().
 */
#include "support/sound_recorder.h"

#include "app/game_state.h"

SoundRecorder::SoundRecorder() { setSoundOutput(this); }

SoundRecorder::~SoundRecorder() { setSoundOutput(nullptr); }

void SoundRecorder::playEffect(Sound effect) { entries.push_back({frameTime, Request::Effect, effect}); }

void SoundRecorder::startAmbience()
{
    ambienceNow = true;
    entries.push_back({frameTime, Request::AmbienceStart, Sound::Ambience});
}

void SoundRecorder::stopAmbience()
{
    ambienceNow = false;
    entries.push_back({frameTime, Request::AmbienceStop, Sound::Ambience});
}

void SoundRecorder::setAudible(bool audible)
{
    audibleNow = audible;
    // The sound only fills the field here; `request` carries the meaning.
    entries.push_back({frameTime, audible ? Request::Audible : Request::Silent, Sound::Ambience});
}

std::vector<Sound> SoundRecorder::effectsIn(double frame) const
{
    std::vector<Sound> effects;
    for (const Entry& entry : entries) {
        // The comparison is exact, so `frame` has to be the very frameTime value of that frame,
        // not one worked out another way.
        if (entry.request == Request::Effect && entry.frame == frame) {
            effects.push_back(entry.effect);
        }
    }
    return effects;
}

std::vector<Sound> SoundRecorder::allEffects() const
{
    std::vector<Sound> effects;
    for (const Entry& entry : entries) {
        if (entry.request == Request::Effect) {
            effects.push_back(entry.effect);
        }
    }
    return effects;
}
