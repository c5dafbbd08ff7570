// The sewer behind the game: a distant electrical hum, the low rumble of
// water running somewhere, and drops falling into puddles with the tunnel's
// echo. Eight seconds that loop without a seam.
#include "sounds.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

constexpr double loopSeconds = 8.0;

// Every frequency makes whole cycles in one loop, so the hum joins itself.
Signal hum(int length)
{
    Signal out(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double swell = 0.8 + 0.2 * std::sin(2.0 * pi * 0.25 * t);
        const double tone = 0.5 * std::sin(2.0 * pi * 50.0 * t) + 0.8 * std::sin(2.0 * pi * 100.0 * t) +
                            0.3 * std::sin(2.0 * pi * 150.0 * t) + 0.12 * std::sin(2.0 * pi * 200.0 * t);
        out[static_cast<std::size_t>(i)] = static_cast<float>(swell * tone);
    }
    return out;
}

// Dark noise; its last second is blended into its first, so it loops.
Signal rumble(int length, Rng& rng)
{
    const int blend = samplesFor(1.0);
    Signal noise(static_cast<std::size_t>(length + blend));
    for (float& sample : noise) {
        sample = static_cast<float>(rng.noise());
    }
    lowPass(noise, 160.0);
    lowPass(noise, 160.0);
    Signal out(noise.begin(), noise.begin() + length);
    for (int i = 0; i < blend; ++i) {
        const double in = static_cast<double>(i) / blend;
        out[static_cast<std::size_t>(i)] = static_cast<float>(noise[static_cast<std::size_t>(i)] * std::sqrt(in) +
                                                              noise[static_cast<std::size_t>(length + i)] *
                                                                  std::sqrt(1.0 - in));
    }
    return out;
}

// Single drops, each a quick upward chirp, with echoes that run past the
// loop's end wrapped round to its start.
Signal drips(int length, Rng& rng)
{
    const double times[] = {0.35, 1.2, 1.55, 2.9, 3.8, 4.95, 5.3, 6.6, 7.4};
    Signal out(static_cast<std::size_t>(length));
    for (const double start : times) {
        const double from = rng.range(850.0, 1300.0);
        const double level = rng.range(0.5, 1.0);
        addTone(out, start, 0.12, glide(from, from * 1.9, 0.02),
                [=](double t) { return level * strike(t, 0.0015, 0.022); });
    }
    tunnelReverb(out, 0.9, 1.0);
    lowPass(out, 5000.0);
    Signal wrapped(out.begin(), out.begin() + length);
    for (std::size_t i = static_cast<std::size_t>(length); i < out.size(); ++i) {
        wrapped[i - static_cast<std::size_t>(length)] += out[i];
    }
    return wrapped;
}

void mixInto(Signal& out, Signal layer, double peak)
{
    normalise(layer, peak);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += layer[i];
    }
}

// Turns the loop so that it starts where the wave rises through zero: a
// player starting it, or OpenAL wrapping it, never meets a step.
void startAtZeroCrossing(Signal& loop)
{
    const std::size_t size = loop.size();
    std::size_t best = 0;
    float bestStep = 1e9f;
    for (std::size_t i = 0; i < size; ++i) {
        const float before = loop[(i + size - 1) % size];
        const float at = loop[i];
        if (before < 0.0f && at >= 0.0f && at - before < bestStep) {
            bestStep = at - before;
            best = i;
        }
    }
    std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(best), loop.end());
}

}  // namespace

Signal makeAmbience()
{
    const int length = samplesFor(loopSeconds);
    Rng rng(41);
    Signal out(static_cast<std::size_t>(length), 0.0f);
    mixInto(out, hum(length), 0.045);
    mixInto(out, rumble(length, rng), 0.05);
    mixInto(out, drips(length, rng), 0.085);
    startAtZeroCrossing(out);
    return out;
}

}  // namespace soundgen
