#pragma once
// The one seam through which the game's sounds leave it.
//
// The game says what should sound only through soundOutput(): a silent
// output until the sound support (sound/) opens the OpenAL one at start-up;
// a test installs a recorder instead and sees which sound the game asks for
// in which frame.

enum class Sound { Jump, Collect, Crash, Splash, GameOver, Win, Ambience };
inline constexpr int soundCount = 7;

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // A one-shot effect from its beginning; effects may overlap.
    virtual void playEffect(Sound effect) = 0;
    // The ambience loop from its beginning, fading in; stopping fades it out.
    virtual void startAmbience() = 0;
    virtual void stopAmbience() = 0;
    // Not audible: everything fades to silence and holds its place. Audible
    // again: whatever was held goes on.
    virtual void setAudible(bool audible) = 0;
    // The player's volume, 0 (silent) to 1 (full): how loud everything is
    // while audible, held sounds included. The level moves without a click.
    virtual void setVolume(float /*level*/) {}
    // Once per frame with the frame's time stamp, so that fades run their
    // course on the game's clock. Never waits.
    virtual void update(double /*now*/) {}
};

SoundOutput& soundOutput();
// nullptr puts the silent output back. The caller keeps ownership.
void setSoundOutput(SoundOutput* output);
