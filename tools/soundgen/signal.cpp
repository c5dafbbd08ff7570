/*
 * Building blocks that write, filter and scale mono float samples held in memory. Tones are mixed
 * additively into a shared buffer, and the filters, reverb, fades and level scaling then rework
 * that buffer in place, so the order of calls shapes the result. Times in seconds become sample
 * counts through one rounding helper. Filter and delay state lives only within a call, whereas the
 * random generator carries its state from draw to draw.
 */
#include "signal.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * sampleRate)); }

double Rng::uniform()
{
    // Unsigned overflow wraps, giving arithmetic modulo 2^64. The low bits of such a generator
    // repeat quickly, so only the top 24 are used, and the largest result is 1 - 2^-24.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 40) / static_cast<double>(1ULL << 24);
}

double strike(double t, double attack, double decay)
{
    if (t < 0.0) {
        return 0.0;
    }
    // With attack 0.01 and decay 0.1, t = 0.005 gives 0.5 and t = 0.11 gives about 0.37. A zero
    // attack goes straight to the fall, without dividing by it.
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

void addTone(Signal& out, double start, double seconds, const std::function<double(double)>& hertz,
             const std::function<double(double)>& envelope)
{
    const int first = samplesFor(start);
    const int count = samplesFor(seconds);
    // Only ever grows the buffer, so a short tone can overlap a longer one without cutting it.
    if (static_cast<int>(out.size()) < first + count) {
        out.resize(static_cast<std::size_t>(first + count), 0.0f);
    }
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        out[static_cast<std::size_t>(first + i)] += static_cast<float>(std::sin(phase) * envelope(t));
        // Summing the phase step by step keeps the wave continuous while the frequency changes.
        phase += 2.0 * pi * hertz(t) / sampleRate;
    }
}

std::function<double(double)> glide(double from, double to, double seconds)
{
    // Captured by value because the function outlives this call. From 200 to 800 over 1 second, t
    // = 0.5 gives 400. `from` and `seconds` must not be zero.
    return [=](double t) { return from * std::pow(to / from, std::min(t, seconds) / seconds); };
}

namespace {

double onePoleCoefficient(double hertz) { return 1.0 - std::exp(-2.0 * pi * hertz / sampleRate); }

// A feedback delay with a soft low pass in its loop, so the tail darkens as it dies.
Signal comb(const Signal& in, int delay, double feedback, double damping)
{
    Signal out(in.size(), 0.0f);
    double filtered = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double delayed = i >= static_cast<std::size_t>(delay) ? out[i - static_cast<std::size_t>(delay)] : 0.0;
        filtered += (delayed - filtered) * (1.0 - damping);
        out[i] = static_cast<float>(in[i] + filtered * feedback);
    }
    return out;
}

void allPass(Signal& signal, int delay, double gain)
{
    // A separate buffer, since later samples still need the unmodified input.
    Signal out(signal.size(), 0.0f);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const bool past = i >= static_cast<std::size_t>(delay);
        const double delayedIn = past ? signal[i - static_cast<std::size_t>(delay)] : 0.0;
        const double delayedOut = past ? out[i - static_cast<std::size_t>(delay)] : 0.0;
        out[i] = static_cast<float>(-gain * signal[i] + delayedIn + gain * delayedOut);
    }
    signal = std::move(out);
}

}  // namespace

void lowPass(Signal& signal, double hertz)
{
    const double a = onePoleCoefficient(hertz);
    double state = 0.0;
    for (float& sample : signal) {
        state += (sample - state) * a;
        sample = static_cast<float>(state);
    }
}

void highPass(Signal& signal, double hertz)
{
    const double a = onePoleCoefficient(hertz);
    double low = 0.0;
    for (float& sample : signal) {
        low += (sample - low) * a;
        sample = static_cast<float>(sample - low);
    }
}

void tunnelReverb(Signal& signal, double wet, double tailSeconds)
{
    // The combs return as many samples as they receive, so the room for the tail must exist first.
    signal.resize(signal.size() + static_cast<std::size_t>(samplesFor(tailSeconds)), 0.0f);
    // Delays of a few metres of brick, none a multiple of another.
    const double combMilliseconds[] = {31.3, 37.9, 43.1, 47.3};
    Signal tail(signal.size(), 0.0f);
    for (const double ms : combMilliseconds) {
        const Signal echoes = comb(signal, samplesFor(ms / 1000.0), 0.78, 0.35);
        for (std::size_t i = 0; i < tail.size(); ++i) {
            tail[i] += echoes[i] * 0.25f;
        }
    }
    allPass(tail, samplesFor(0.0050), 0.5);
    allPass(tail, samplesFor(0.0017), 0.5);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        signal[i] = static_cast<float>(signal[i] + wet * tail[i]);
    }
}

void fadeEnds(Signal& signal, double inSeconds, double outSeconds)
{
    const int size = static_cast<int>(signal.size());
    // Clamped to the signal's length; a zero-length fade skips its loop and the division.
    const int fadeIn = std::min(samplesFor(inSeconds), size);
    const int fadeOut = std::min(samplesFor(outSeconds), size);
    for (int i = 0; i < fadeIn; ++i) {
        signal[static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    }
    for (int i = 0; i < fadeOut; ++i) {
        signal[static_cast<std::size_t>(size - 1 - i)] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
}

void normalise(Signal& signal, double level)
{
    float peak = 0.0f;
    for (const float sample : signal) {
        peak = std::max(peak, std::fabs(sample));
    }
    // Silent or empty signals stay unchanged, avoiding division by zero.
    if (peak <= 0.0f) {
        return;
    }
    const auto scale = static_cast<float>(level / peak);
    for (float& sample : signal) {
        sample *= scale;
    }
}

}  // namespace soundgen
