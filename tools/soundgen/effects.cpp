// The four effects of play: short, bright enough to cut through the
// ambience, and each in a register of its own so they never mask each other.
#include "sounds.h"

#include <cmath>

namespace soundgen {

namespace {

// Partials of a struck object: frequency ratio, loudness, how fast it dies.
struct Partial {
    double ratio;
    double level;
    double decay;
};

void addStruck(Signal& out, double start, double hertz, const Partial* partials, int count, double seconds)
{
    for (int p = 0; p < count; ++p) {
        const Partial partial = partials[p];
        addTone(out, start, seconds, [=](double) { return hertz * partial.ratio; },
                [=](double t) { return partial.level * strike(t, 0.002, partial.decay); });
    }
}

}  // namespace

// A springy rise, the cat pushing off.
Signal makeJump()
{
    Signal out;
    const auto rise = glide(230.0, 700.0, 0.17);
    const auto shape = [](double t) { return strike(t, 0.006, 0.085); };
    addTone(out, 0.0, 0.32, rise, shape);
    addTone(out, 0.0, 0.32, [&](double t) { return 2.0 * rise(t); }, [&](double t) { return 0.25 * shape(t); });
    addTone(out, 0.0, 0.32, [&](double t) { return 3.0 * rise(t); }, [&](double t) { return 0.08 * shape(t); });
    fadeEnds(out, 0.0, 0.03);
    normalise(out, 0.42);
    return out;
}

// Two bell notes a fifth apart: the ball is ours.
Signal makeCollect()
{
    static const Partial bell[] = {{1.0, 1.0, 0.22}, {2.0, 0.35, 0.12}, {2.76, 0.12, 0.07}, {4.07, 0.06, 0.04}};
    Signal out;
    addStruck(out, 0.0, 1046.5, bell, 4, 0.7);
    addStruck(out, 0.075, 1568.0, bell, 4, 0.62);
    tunnelReverb(out, 0.12, 0.25);
    fadeEnds(out, 0.0, 0.08);
    normalise(out, 0.45);
    return out;
}

// A dull thump and the clang of a barrel or pipe.
Signal makeCrash()
{
    static const Partial metal[] = {{1.0, 0.5, 0.16}, {1.68, 0.4, 0.13}, {2.69, 0.3, 0.09}, {3.9, 0.18, 0.06}};
    Signal out;
    addTone(out, 0.0, 0.4, glide(120.0, 48.0, 0.18), [](double t) { return strike(t, 0.003, 0.11); });

    Rng rng(17);
    Signal hit(static_cast<std::size_t>(samplesFor(0.25)));
    for (std::size_t i = 0; i < hit.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        hit[i] = static_cast<float>(rng.noise() * strike(t, 0.001, 0.035));
    }
    lowPass(hit, 1800.0);
    lowPass(hit, 1800.0);
    for (std::size_t i = 0; i < hit.size(); ++i) {
        out[i] += 1.6f * hit[i];
    }
    addStruck(out, 0.004, 310.0, metal, 4, 0.5);
    tunnelReverb(out, 0.2, 0.35);
    fadeEnds(out, 0.0, 0.1);
    normalise(out, 0.6);
    return out;
}

// A slap of water and a few bubbles coming up after it.
Signal makeSplash()
{
    Rng rng(23);
    const double seconds = 0.55;
    Signal out(static_cast<std::size_t>(samplesFor(seconds)), 0.0f);
    // Noise whose brightness falls as the spray settles.
    double low = 0.0;
    double lower = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double corner = 700.0 + 5200.0 * std::exp(-t / 0.09);
        const double a = 1.0 - std::exp(-2.0 * pi * corner / sampleRate);
        low += (rng.noise() - low) * a;
        lower += (low - lower) * a;
        out[i] = static_cast<float>(lower * strike(t, 0.008, 0.12));
    }
    highPass(out, 250.0);
    normalise(out, 1.0);
    for (int b = 0; b < 5; ++b) {
        const double start = 0.06 + 0.07 * b + rng.range(0.0, 0.03);
        const double from = rng.range(380.0, 520.0);
        const double level = 0.35 * std::pow(0.75, b);
        addTone(out, start, 0.06, glide(from, from * 2.4, 0.035), [=](double t) { return level * strike(t, 0.003, 0.015); });
    }
    tunnelReverb(out, 0.18, 0.3);
    fadeEnds(out, 0.0, 0.1);
    normalise(out, 0.55);
    return out;
}

}  // namespace soundgen
