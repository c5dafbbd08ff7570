#pragma once
// A recording of the game's mix as OpenAL Soft's "wave" backend writes it
// (32-bit float, stereo, in real time from the moment the device opens),
// read back for the questions a test asks of it.

#include <string>
#include <vector>

struct Recording {
    std::vector<float> level;  // per frame, the larger absolute sample of the channels
    int sampleRate = 0;
    std::string error;         // empty when the file was read

    double seconds() const { return sampleRate > 0 ? static_cast<double>(level.size()) / sampleRate : 0.0; }
    // Over [from, to) seconds, clipped to the recording.
    double peak(double from, double to) const;
    double rms(double from, double to) const;
    // The largest change from one frame to the next: a click shows as a step
    // far above what the sounds themselves make.
    double largestStep(double from, double to) const;
    // The first time in [from, to) at which the level reaches `threshold`; negative if none.
    double firstReaching(double from, double to, double threshold) const;
};

Recording readRecording(const std::string& path);
