#include "sound/sound_output.h"

namespace {

class SilentOutput final : public SoundOutput {
public:
    void playEffect(Sound) override {}
    void startAmbience() override {}
    void stopAmbience() override {}
    void setAudible(bool) override {}
};

SilentOutput silentOutput;
SoundOutput* activeOutput = &silentOutput;

}  // namespace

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

SoundOutput& soundOutput() { return *activeOutput; }

// Null brings the silent output back. The pointer does not own its object, so whoever set it must
// replace it before destroying that object.
void setSoundOutput(SoundOutput* output) { activeOutput = output ? output : &silentOutput; }
