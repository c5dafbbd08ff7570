#pragma once

#include <string>
#include <vector>

// The samples of one sound file as OpenAL takes them: 16-bit, interleaved.
struct SoundClip {
    std::vector<short> samples;
    int channels = 0;
    int sampleRate = 0;
    std::string error;  // empty when the file loaded
};

// Reads any file libsndfile knows, mono or stereo. A file that cannot be
// read, or holds no samples or more than two channels, comes back with an
// error and no samples.
SoundClip loadSoundClip(const char* path);
