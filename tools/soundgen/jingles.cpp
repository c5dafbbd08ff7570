// The two end jingles: a falling, sagging horn when the lives are gone and a
// rising fanfare when the cat reaches the exit.
#include "sounds.h"

#include <cmath>

namespace soundgen {

namespace {

struct Note {
    double start;
    double seconds;
    double hertz;
};

// A soft brassy tone: the first few harmonics at falling strength, a short
// swell and a release that ends on silence, with an optional vibrato.
void addHorn(Signal& out, const Note& note, double vibrato)
{
    const double release = 0.06;
    for (int harmonic = 1; harmonic <= 6; ++harmonic) {
        const double level = 1.0 / (harmonic * harmonic * 0.6 + 0.4);
        addTone(out, note.start, note.seconds,
                [=](double t) {
                    const double wobble = 1.0 + vibrato * std::min(t / 0.3, 1.0) * std::sin(2.0 * pi * 5.5 * t);
                    return note.hertz * harmonic * wobble;
                },
                [=](double t) {
                    const double swell = std::min(t / 0.025, 1.0);
                    const double end = std::min((note.seconds - t) / release, 1.0);
                    return level * swell * std::max(end, 0.0) * (0.75 + 0.25 * std::exp(-t / 0.15));
                });
    }
}

// Odd harmonics for a clear square-ish chime, struck and dying slowly.
void addChime(Signal& out, const Note& note, double loudness)
{
    for (int harmonic = 1; harmonic <= 7; harmonic += 2) {
        const double level = loudness / harmonic;
        addTone(out, note.start, note.seconds, [=](double) { return note.hertz * harmonic; },
                [=](double t) {
                    const double end = std::min((note.seconds - t) / 0.05, 1.0);
                    return level * strike(t, 0.004, 0.35) * std::max(end, 0.0);
                });
    }
}

}  // namespace

Signal makeGameOver()
{
    // G, F sharp, F, then a long sagging E.
    const Note notes[] = {{0.0, 0.3, 392.0}, {0.32, 0.3, 370.0}, {0.64, 0.3, 349.2}, {0.96, 0.95, 329.6}};
    Signal out;
    for (int i = 0; i < 4; ++i) {
        addHorn(out, notes[i], i == 3 ? 0.012 : 0.0);
    }
    lowPass(out, 2500.0);
    tunnelReverb(out, 0.15, 0.5);
    fadeEnds(out, 0.0, 0.2);
    normalise(out, 0.4);
    return out;
}

Signal makeWin()
{
    // C, E, G, high C, then the whole chord rings out.
    const double chord[] = {523.3, 659.3, 784.0, 1046.5};
    Signal out;
    for (int i = 0; i < 4; ++i) {
        addChime(out, {0.11 * i, 0.2, chord[i]}, 1.0);
    }
    // The chord's four notes together ring no louder than the run up to it.
    for (const double hertz : chord) {
        addChime(out, {0.46, 1.3, hertz}, 0.4);
    }
    lowPass(out, 6000.0);
    tunnelReverb(out, 0.15, 0.5);
    fadeEnds(out, 0.0, 0.2);
    normalise(out, 0.5);
    return out;
}

}  // namespace soundgen
