/*
 * Reads a sound file into one level per frame and answers questions about stretches of it given in
 * seconds. readRecording folds the channels together, and the Recording methods then turn their
 * seconds into frame indices through spanOf and scan that range, so they share one rule for
 * clipping and rounding.
 */
#include "support/recording.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace {

// A half-open range of frame indices; first == end means it is empty.
struct Span {
    std::size_t first;
    std::size_t end;
};

Span spanOf(const Recording& recording, double from, double to)
{
    const auto frame = [&](double seconds) {
        // At 44100 frames a second, 0.5 s becomes frame 22050. Times outside the recording are
        // pulled to its nearest bound, and fractions of a frame are dropped.
        const double clamped = std::clamp(seconds * recording.sampleRate, 0.0, static_cast<double>(recording.level.size()));
        return static_cast<std::size_t>(clamped);
    };
    // A `to` earlier than `from` gives an empty span instead of an end before its beginning.
    return {frame(from), std::max(frame(from), frame(to))};
}

}  // namespace

Recording readRecording(const std::string& path)
{
    Recording recording;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        recording.error = sf_strerror(nullptr);
        return recording;
    }
    std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    recording.sampleRate = info.samplerate;
    // Sized by the frames actually read, which can be fewer than the header announced.
    recording.level.resize(static_cast<std::size_t>(read));
    for (std::size_t i = 0; i < recording.level.size(); ++i) {
        float level = 0.0f;
        for (int c = 0; c < info.channels; ++c) {
            // Samples are interleaved by frame: in stereo, frame 3 is made of samples 6 and 7.
            level = std::max(level, std::fabs(samples[i * static_cast<std::size_t>(info.channels) + static_cast<std::size_t>(c)]));
        }
        recording.level[i] = level;
    }
    return recording;
}

double Recording::peak(double from, double to) const
{
    const Span span = spanOf(*this, from, to);
    double result = 0.0;
    for (std::size_t i = span.first; i < span.end; ++i) {
        result = std::max(result, static_cast<double>(level[i]));
    }
    return result;
}

double Recording::rms(double from, double to) const
{
    const Span span = spanOf(*this, from, to);
    if (span.end == span.first) {
        return 0.0;
    }
    double sum = 0.0;
    for (std::size_t i = span.first; i < span.end; ++i) {
        sum += static_cast<double>(level[i]) * level[i];
    }
    return std::sqrt(sum / static_cast<double>(span.end - span.first));
}

double Recording::largestStep(double from, double to) const
{
    const Span span = spanOf(*this, from, to);
    double result = 0.0;
    // Frame 0 has nothing before it to compare with. A span that begins later does count the step
    // into its first frame.
    for (std::size_t i = std::max<std::size_t>(span.first, 1); i < span.end; ++i) {
        result = std::max(result, static_cast<double>(std::fabs(level[i] - level[i - 1])));
    }
    return result;
}

double Recording::firstReaching(double from, double to, double threshold) const
{
    const Span span = spanOf(*this, from, to);
    for (std::size_t i = span.first; i < span.end; ++i) {
        if (level[i] >= threshold) {
            // The time is counted from the start of the recording, not from `from`.
            return static_cast<double>(i) / sampleRate;
        }
    }
    return -1.0;
}
