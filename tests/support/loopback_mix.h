#pragma once
// The game's sound output on OpenAL Soft's loopback device, which mixes
// exactly the samples asked for and only when asked. A test renders each
// frame's share after the frame, so the mix it hears is the same on every
// machine, to the sample, however fast the frames themselves come.

#include "sound/openal_output.h"
#include "support/recording.h"

#include <AL/alc.h>

#include <memory>
#include <vector>

class LoopbackMix {
public:
    static constexpr int sampleRate = 44100;

    LoopbackMix() = default;
    LoopbackMix(const LoopbackMix&) = delete;
    LoopbackMix& operator=(const LoopbackMix&) = delete;

    // The game's output on a new loopback device, or nullptr with the reason
    // in `error`. The output owns the device and must go before this mix.
    std::unique_ptr<OpenAlOutput> openOutput();
    // Mixes the next `seconds` of sound into the recording.
    void render(double seconds);
    // How much has been mixed: the time in the recording at which a sound
    // asked for now starts.
    double seconds() const { return static_cast<double>(level.size()) / sampleRate; }
    Recording recording() const;

    std::string error;

private:
    ALCdevice* device = nullptr;
    std::vector<float> level;
    std::vector<float> frames;
};
