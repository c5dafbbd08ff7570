#pragma once

#include "app/sound_output.h"

#include <AL/alc.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The game's sounds through OpenAL Soft. Every change of level is a fade,
// never a jump: a stop or a hold fades first and takes effect in a later
// update, so nothing clicks. Fades run on the game's clock, the time stamps
// handed to update(), so the same frames make the same mix.
class OpenAlOutput final : public SoundOutput {
public:
    // Lets the mixer go on for a while, when closing waits for a fade to end.
    // A device that mixes on its own thread needs nothing but the time to
    // pass; a loopback device mixes only when asked, so its owner renders it.
    using LetMixerRun = std::function<void(double seconds)>;

    // The default device with every sound loaded, or nullptr when there is no
    // device. Either failure, and every sound that cannot be loaded, is one
    // line on standard error; a missing sound stays silent.
    static std::unique_ptr<OpenAlOutput> open();
    // The same on a device the caller opened, for example a loopback device
    // with its format in `attributes`. The output owns the device from here
    // on, also when it fails.
    static std::unique_ptr<OpenAlOutput> openOn(ALCdevice* device, const ALCint* attributes, LetMixerRun letMixerRun);
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    void playEffect(Sound effect) override;
    void startAmbience() override;
    void stopAmbience() override;
    void setAudible(bool audible) override;
    void setVolume(float level) override;
    void update(double now) override;

private:
    OpenAlOutput(ALCdevice* device, ALCcontext* context, LetMixerRun letMixerRun);
    void loadSounds();
    unsigned freeEffectSource() const;
    void holdPlayingSources();
    void fadeAmbience(double seconds);

    ALCdevice* device;
    ALCcontext* context;
    LetMixerRun letMixerRun;
    std::array<unsigned, soundCount> buffers{};  // 0: the sound could not be loaded
    unsigned ambienceSource = 0;
    std::array<unsigned, 8> effectSources{};
    bool audible = true;
    // The listener's gain while audible: the player's volume.
    float volumeGain = 1.0f;
    bool holdPending = false;
    double holdAt = -1.0;  // when the sources are held; none yet until the update after the request
    std::vector<unsigned> heldSources;
    // The ambience's gain moves toward its target a little in every update.
    float ambienceGain = 0.0f;
    float ambienceTarget = 0.0f;
    double lastUpdate = -1.0;  // the time stamp of the last update; none yet
};
