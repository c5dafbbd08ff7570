#pragma once
// The few building blocks every sound of the game is made of: a mono signal
// at the game's sample rate, tones, noise, envelopes, filters and a small
// tunnel reverb. Chance comes from Rng alone, so every run makes the same samples.

#include <cstdint>
#include <functional>
#include <vector>

namespace soundgen {

inline constexpr int sampleRate = 44100;
inline constexpr double pi = 3.14159265358979323846;

using Signal = std::vector<float>;

int samplesFor(double seconds);

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    double uniform();  // [0, 1)
    double range(double low, double high) { return low + (high - low) * uniform(); }
    double noise() { return range(-1.0, 1.0); }

private:
    std::uint64_t state_;
};

// A sharp rise and an exponential fall: the shape of anything struck.
double strike(double t, double attack, double decay);

// A sine whose frequency follows `hertz(t)`, shaped by `envelope(t)`, added to
// `out` from `start` seconds on for `seconds`. Starts at phase 0, so at zero.
void addTone(Signal& out, double start, double seconds, const std::function<double(double)>& hertz,
             const std::function<double(double)>& envelope);

// A frequency gliding exponentially from `from` to `to` over `seconds`, then holding.
std::function<double(double)> glide(double from, double to, double seconds);

// One-pole filters; `hertz` is the corner frequency.
void lowPass(Signal& signal, double hertz);
void highPass(Signal& signal, double hertz);

// A few short echoes and a soft tail, as in a brick tunnel; `wet` is the
// tail's share. The signal grows by `tailSeconds`.
void tunnelReverb(Signal& signal, double wet, double tailSeconds);

// Linear fades over the first and last stretch, so the ends are exactly zero.
void fadeEnds(Signal& signal, double inSeconds, double outSeconds);

// Scales the signal so that its largest sample is `level`.
void normalise(Signal& signal, double level);

}  // namespace soundgen
