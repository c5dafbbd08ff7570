/*
 * Holds the output that the game's sounds go to; the pointer starts at the silent output and is
 * never null, so callers need no check.
 */
#include "app/sound_output.h"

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

SoundOutput& soundOutput() { return *activeOutput; }

void setSoundOutput(SoundOutput* output) { activeOutput = output ? output : &silentOutput; }
