#pragma once

#include "sound/sound_output.h"

#include <AL/alc.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

// The game's sounds through OpenAL Soft, mixed on the library's own thread.
// Every change of level is a fade, never a jump: a stop or a hold fades
// first and takes effect in a later update, so nothing clicks.
class OpenAlOutput final : public SoundOutput {
public:
    // The default device with every sound loaded, or nullptr when there is no
    // device. Either failure, and every sound that cannot be loaded, is one
    // line on standard error; a missing sound stays silent.
    static std::unique_ptr<OpenAlOutput> open();
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    void playEffect(Sound effect) override;
    void startAmbience() override;
    void stopAmbience() override;
    void setAudible(bool audible) override;
    void update() override;

private:
    using Clock = std::chrono::steady_clock;

    OpenAlOutput(ALCdevice* device, ALCcontext* context);
    void loadSounds();
    unsigned freeEffectSource() const;
    void holdPlayingSources();
    void fadeAmbience(double seconds);

    ALCdevice* device;
    ALCcontext* context;
    std::array<unsigned, soundCount> buffers{};  // 0: the sound could not be loaded
    unsigned ambienceSource = 0;
    std::array<unsigned, 8> effectSources{};
    bool audible = true;
    bool holdPending = false;
    Clock::time_point holdAt;
    std::vector<unsigned> heldSources;
    // The ambience's gain moves toward its target a little in every update.
    float ambienceGain = 0.0f;
    float ambienceTarget = 0.0f;
    Clock::time_point lastUpdate = Clock::now();
};
