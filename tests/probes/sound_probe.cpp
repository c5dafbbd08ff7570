// Answers the end-to-end scenarios' questions about a recording of the mix:
//   sound_probe FILE seconds                     length in seconds
//   sound_probe FILE peak FROM TO                largest level in [FROM, TO) s
//   sound_probe FILE rms FROM TO                 root mean square level
//   sound_probe FILE step FROM TO                largest change between two frames
//   sound_probe FILE onset FROM TO LEVEL         first time the level reaches LEVEL, or "none"
//   sound_probe FILE excerpt FROM TO OUT.ogg     that stretch as Ogg Vorbis, as it sounds
// Levels are full scale 1.0.

#include "support/recording.h"

#include <sndfile.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: sound_probe FILE seconds | peak|rms|step FROM TO | onset FROM TO LEVEL | excerpt FROM TO OUT\n");
    return 2;
}

// The stretch copied with its channels as they are, compressed.
int writeExcerpt(const std::string& from, double start, double end, const std::string& out)
{
    SF_INFO info{};
    SNDFILE* in = sf_open(from.c_str(), SFM_READ, &info);
    if (!in) {
        std::fprintf(stderr, "sound_probe: %s: %s\n", from.c_str(), sf_strerror(nullptr));
        return 1;
    }
    const auto first = static_cast<sf_count_t>(start * info.samplerate);
    const auto frames = static_cast<sf_count_t>((end - start) * info.samplerate);
    std::vector<float> samples(static_cast<std::size_t>(frames * info.channels));
    sf_seek(in, first, SEEK_SET);
    const sf_count_t read = sf_readf_float(in, samples.data(), frames);
    sf_close(in);

    SF_INFO outInfo{};
    outInfo.samplerate = info.samplerate;
    outInfo.channels = info.channels;
    outInfo.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(out.c_str(), SFM_WRITE, &outInfo);
    if (!file) {
        std::fprintf(stderr, "sound_probe: %s: %s\n", out.c_str(), sf_strerror(nullptr));
        return 1;
    }
    double quality = 0.3;
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    const bool written = sf_writef_float(file, samples.data(), read) == read;
    return sf_close(file) == 0 && written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        return usage();
    }
    const std::string file = argv[1];
    const std::string question = argv[2];
    if (question == "excerpt" && argc == 6) {
        return writeExcerpt(file, std::atof(argv[3]), std::atof(argv[4]), argv[5]);
    }
    const Recording recording = readRecording(file);
    if (!recording.error.empty()) {
        std::fprintf(stderr, "sound_probe: %s: %s\n", file.c_str(), recording.error.c_str());
        return 1;
    }
    if (question == "seconds" && argc == 3) {
        std::printf("%.3f\n", recording.seconds());
        return 0;
    }
    if (argc < 5) {
        return usage();
    }
    const double from = std::atof(argv[3]);
    const double to = std::atof(argv[4]);
    if (question == "peak" && argc == 5) {
        std::printf("%.6f\n", recording.peak(from, to));
    } else if (question == "rms" && argc == 5) {
        std::printf("%.6f\n", recording.rms(from, to));
    } else if (question == "step" && argc == 5) {
        std::printf("%.6f\n", recording.largestStep(from, to));
    } else if (question == "onset" && argc == 6) {
        const double onset = recording.firstReaching(from, to, std::atof(argv[5]));
        onset < 0.0 ? std::printf("none\n") : std::printf("%.4f\n", onset);
    } else {
        return usage();
    }
    return 0;
}
