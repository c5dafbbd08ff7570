#pragma once
// Stands in for the speakers: notes every request the game makes of its
// sound output, stamped with the frame (the frame's time stamp) it came in.

#include "app/sound_output.h"

#include <vector>

class SoundRecorder final : public SoundOutput {
public:
    enum class Request { Effect, AmbienceStart, AmbienceStop, Audible, Silent };
    struct Entry {
        double frame;      // frameTime when the request came
        Request request;
        Sound effect;      // for Effect requests
    };

    SoundRecorder();   // installs itself as the game's sound output
    ~SoundRecorder() override;  // puts the silent output back
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    void playEffect(Sound effect) override;
    void startAmbience() override;
    void stopAmbience() override;
    void setAudible(bool audible) override;

    // The effects asked for in the frame stamped `frame`, in order.
    std::vector<Sound> effectsIn(double frame) const;
    std::vector<Sound> allEffects() const;
    // What the requests so far have left the output in.
    bool audible() const { return audibleNow; }
    bool ambienceOn() const { return ambienceNow; }
    // Forgets the requests, not the state they left.
    void clear() { entries.clear(); }

    std::vector<Entry> entries;

private:
    bool audibleNow = true;
    bool ambienceNow = false;
};
