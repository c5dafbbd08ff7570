/*
 * Opens the game's sound output on a loopback device and records the loudness of what it mixes.
 * The output gets render as a callback, so sound it mixes by itself lands in the same recording as
 * sound a test asks for. Time in the recording is counted in sample frames.
 */
#include "support/loopback_mix.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

std::unique_ptr<OpenAlOutput> LoopbackMix::openOutput()
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL Soft has no loopback device";
        return nullptr;
    }
    device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) {
        error = "the loopback device does not open";
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,            sampleRate,      0};
    std::unique_ptr<OpenAlOutput> output =
        OpenAlOutput::openOn(device, attributes, [this](double seconds) { render(seconds); });
    if (!output) {
        error = "the loopback device does not mix stereo float samples";
        // A null device makes render do nothing from here on.
        device = nullptr;
    }
    return output;
}

void LoopbackMix::render(double seconds)
{
    if (!device) {
        return;
    }
    // Rounded to whole stereo frames: 1/60 s at 44100 Hz is 735 frames, or 1470 floats in the
    // buffer.
    const auto count = static_cast<std::size_t>(std::lround(seconds * sampleRate));
    frames.resize(2 * count);
    alcRenderSamplesSOFT(device, frames.data(), static_cast<ALCsizei>(count));
    for (std::size_t i = 0; i < count; ++i) {
        // One value per frame, the louder channel's magnitude: 0.2 and -0.5 give 0.5.
        level.push_back(std::max(std::fabs(frames[2 * i]), std::fabs(frames[2 * i + 1])));
    }
}

Recording LoopbackMix::recording() const
{
    Recording result;
    result.level = level;
    result.sampleRate = sampleRate;
    return result;
}
