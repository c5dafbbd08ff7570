// Writes every sound the game plays into a runtime tree:
//   soundgen <runtimeDir>   ->  <runtimeDir>/Sounds/*.wav
// Mono, 44100 Hz, 16 bits, written with libsndfile. Everything is computed
// from fixed seeds, so each run writes the same bytes.

#include "sounds.h"

#include <sndfile.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace soundgen;

struct SoundFile {
    const char* name;
    Signal (*make)();
};

const std::vector<SoundFile>& soundFiles()
{
    static const std::vector<SoundFile> files = {
        {"jump.wav", makeJump},         {"collect.wav", makeCollect}, {"crash.wav", makeCrash},
        {"splash.wav", makeSplash},     {"game_over.wav", makeGameOver}, {"win.wav", makeWin},
        {"ambience.wav", makeAmbience},
    };
    return files;
}

bool writeWav(const Signal& signal, const std::string& path)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::cerr << "soundgen: cannot write " << path << ": " << sf_strerror(nullptr) << '\n';
        return false;
    }
    // Scaled so that 1.0 is full scale and clipped rather than wrapped.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const auto frames = static_cast<sf_count_t>(signal.size());
    const bool written = sf_writef_float(file, signal.data(), frames) == frames;
    if (!written) {
        std::cerr << "soundgen: cannot write " << path << ": " << sf_strerror(file) << '\n';
    }
    return sf_close(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: soundgen <runtimeDir>\n";
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Sounds";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "soundgen: cannot create " << folder.string() << ": " << error.message() << '\n';
        return 1;
    }
    bool ok = true;
    for (const SoundFile& file : soundFiles()) {
        ok = writeWav(file.make(), (folder / file.name).string()) && ok;
    }
    return ok ? 0 : 1;
}
