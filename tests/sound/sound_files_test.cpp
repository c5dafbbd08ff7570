// The generated sounds: made the same on every run, installed where the game
// opens them, clean at their ends and balanced against each other; and what
// the loader makes of files that are not sounds.
#include "sound/sound_clip.h"
#include "sound/sound_files.h"

#include "support/generator_check.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Goes up from the runtime directory to its parent and down into tools, so /b/run leads to
// /b/tools/soundgen/soundgen. With a trailing slash parent_path would only strip the slash, and
// the path would be wrong.
fs::path generatorPath() { return fs::path(MARROWGATE_RUNTIME_DIR).parent_path() / "tools" / "soundgen" / "soundgen"; }

// Casts 0 to soundCount - 1 to Sound, so it relies on the enumerators being numbered from zero
// without gaps.
std::vector<Sound> everySound()
{
    std::vector<Sound> sounds;
    for (int i = 0; i < soundCount; ++i) {
        sounds.push_back(static_cast<Sound>(i));
    }
    return sounds;
}

// Dividing by 32768 maps the 16-bit range onto -1.0 up to just under 1.0: 16384 becomes 0.5.
double sampleValue(short sample) { return sample / 32768.0; }

double peakOf(const SoundClip& clip)
{
    short peak = 0;
    for (const short sample : clip.samples) {
        peak = std::max<short>(peak, static_cast<short>(std::abs(sample)));
    }
    return sampleValue(peak);
}

// Needs at least one sample, since an empty clip would divide zero by zero and give NaN.
double rmsOf(const SoundClip& clip)
{
    double sum = 0.0;
    for (const short sample : clip.samples) {
        sum += sampleValue(sample) * sampleValue(sample);
    }
    return std::sqrt(sum / static_cast<double>(clip.samples.size()));
}

// One LSB of 16 bits either way counts as zero.
constexpr double zero = 1.5 / 32768.0;

std::string writeSound(const TempDir& dir, const std::string& name, int channels, int frames)
{
    const std::string path = (dir.path() / name).string();
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // sf_writef_float counts frames, not samples, so the buffer needs one float per channel in
    // each frame: 100 frames of 3 channels take 300.
    const std::vector<float> silence(static_cast<std::size_t>(frames * channels), 0.0f);
    sf_writef_float(file, silence.data(), frames);
    // Closing completes the file on disk, so this has to come before a caller loads the path.
    sf_close(file);
    return path;
}

}  // namespace

TEST(SoundGenerator, WritesTheSameBytesOnEveryRunAndTheBuildInstalledThem)
{
    std::set<std::string> opened;
    for (const Sound sound : everySound()) {
        // Strips the leading parent step, so ../Sounds/jump.wav is compared as Sounds/jump.wav.
        opened.insert(fs::path(soundFile(sound)).lexically_relative("..").string());
    }
    // Equality of the sets fails both for a sound without a generated file and for a generated
    // file that no sound opens.
    EXPECT_EQ(checkGeneratorRepeatsItself(generatorPath(), {"Sounds"}), opened);

    const ProcessResult noArgument = runProcess({generatorPath().string()}, ".", 30.0);
    EXPECT_NE(noArgument.exitStatus, 0);
    EXPECT_NE(noArgument.output.find("usage: soundgen <runtimeDir>"), std::string::npos);
}

TEST(SoundFiles, EffectsStartAndEndOnSilenceAndStandWellAboveTheAmbience)
{
    // Loaded ahead of the loop because each effect's peak is measured against it.
    const SoundClip ambience = loadSoundClip(soundFile(Sound::Ambience));
    ASSERT_TRUE(ambience.error.empty()) << ambience.error;
    for (const Sound sound : everySound()) {
        if (sound == Sound::Ambience) {
            continue;
        }
        const SoundClip clip = loadSoundClip(soundFile(sound));
        SCOPED_TRACE(soundFile(sound));
        // Stops the test here on a failed load, because front() and back() below are undefined on
        // an empty vector.
        ASSERT_TRUE(clip.error.empty()) << clip.error;
        EXPECT_EQ(clip.channels, 1);
        EXPECT_EQ(clip.sampleRate, 44100);
        // The tolerance of 1.5 steps lets raw values of -1, 0 and 1 pass, while 2 fails.
        EXPECT_LE(std::fabs(sampleValue(clip.samples.front())), zero);
        EXPECT_LE(std::fabs(sampleValue(clip.samples.back())), zero);
        // Short enough not to pile up, and room for a few at once without clipping.
        EXPECT_LT(clip.samples.size(), 3u * 44100u);
        EXPECT_LE(peakOf(clip), 0.7);
        // Together with the 0.7 ceiling this also keeps the ambience's own peak below about 0.233.
        EXPECT_GT(peakOf(clip), 3.0 * peakOf(ambience));
    }
}

TEST(SoundFiles, TheAmbienceLoopsWithoutASeamFromARisingZeroCrossing)
{
    const SoundClip loop = loadSoundClip(soundFile(Sound::Ambience));
    ASSERT_TRUE(loop.error.empty()) << loop.error;
    ASSERT_GE(loop.samples.size(), 4u * 44100u) << "a short loop is heard as one";
    const double first = sampleValue(loop.samples.front());
    const double last = sampleValue(loop.samples.back());
    // When the loop repeats, the last sample is followed by the first. With the last at or below
    // zero and the first at or above it, first - last is the upward step across the seam and needs
    // no absolute value.
    EXPECT_GE(first, 0.0);
    EXPECT_LE(last, 0.0);
    EXPECT_LE(first - last, 0.005);
    // The step across the seam is no larger than the steps inside the loop.
    double largestStep = 0.0;
    for (std::size_t i = 1; i < loop.samples.size(); ++i) {
        largestStep = std::max(largestStep, std::fabs(sampleValue(loop.samples[i]) - sampleValue(loop.samples[i - 1])));
    }
    EXPECT_LE(first - last, largestStep);
    EXPECT_LT(rmsOf(loop), 0.05) << "the ambience is meant to be quiet";
    EXPECT_GT(rmsOf(loop), 0.005) << "the ambience is meant to be heard";
}

TEST(SoundClipLoader, RefusesWhatIsNoSoundItCanPlay)
{
    const TempDir dir;
    struct Case {
        std::string path;
        std::string error;
    };
    const std::vector<Case> cases = {
        {(dir.path() / "missing.wav").string(), ""},
        {dir.write("text.wav", "RIFF but not really a wave file"), ""},
        {writeSound(dir, "empty.wav", 1, 0), "it holds no samples"},
        {writeSound(dir, "surround.wav", 3, 100), "it has 3 channels"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.path);
        const SoundClip clip = loadSoundClip(bad.path.c_str());
        EXPECT_FALSE(clip.error.empty());
        // The exact message is compared only where the case gives one; otherwise any non-empty
        // error will do.
        if (!bad.error.empty()) {
            EXPECT_EQ(clip.error, bad.error);
        }
        // A refused file must not leave partly loaded samples behind.
        EXPECT_TRUE(clip.samples.empty());
    }
    const SoundClip stereo = loadSoundClip(writeSound(dir, "stereo.wav", 2, 100).c_str());
    EXPECT_TRUE(stereo.error.empty()) << stereo.error;
    EXPECT_EQ(stereo.channels, 2);
    // The vector counts single values, not frames: 100 frames of 2 channels make 200.
    EXPECT_EQ(stereo.samples.size(), 200u);
}
