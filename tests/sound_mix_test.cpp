// What a player hears: the real game with its OpenAL output, mixed by
// OpenAL Soft's "wave" backend into a file in real time, and the file read
// back. Every sound the game asks for must start in the recording within a
// mixing period of the request; pause and M must leave true silence.
#include "app/game_setup.h"
#include "app/game_state.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "scene/draw_obj.h"
#include "sound/openal_output.h"
#include "support/body_placement.h"
#include "support/game_fixture.h"
#include "support/recording.h"
#include "support/temp_dir.h"
#include "support/test_level.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using varn::scene::DrawObj;

// OpenAL Soft reads its configuration once per process, before the first
// device opens: the whole program records into one file.
class WaveBackend : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::string config = folder.write("alsoft.conf", "[general]\ndrivers = wave\n[wave]\nfile = " +
                                                                   (folder.path() / "mix.wav").string() + "\n");
        setenv("ALSOFT_CONF", config.c_str(), 1);
    }
    std::string recordingPath() const { return (folder.path() / "mix.wav").string(); }

    TempDir folder;
};

WaveBackend* const waveBackend =
    static_cast<WaveBackend*>(::testing::AddGlobalTestEnvironment(new WaveBackend));

// A period of OpenAL Soft's mixer is 1024 frames, 23 ms. The wave backend
// mixes a period once it has passed, so a sound lands up to a period before
// the moment it was asked for; a mixing thread that woke late and catches up
// with several periods at once puts it earlier still. It is never later
// than the period after the request.
constexpr double period = 1024.0 / 44100.0;
// Above everything the ambience makes, below the first peak of every effect.
constexpr double effectOnset = 0.15;
constexpr double silence = 1e-4;

// Passes everything on to the real output and notes when each effect was asked for.
class TimedOutput final : public SoundOutput {
public:
    explicit TimedOutput(OpenAlOutput& realOutput) : real(realOutput) {}
    struct Request {
        Sound effect;
        Clock::time_point at;
    };

    void playEffect(Sound effect) override
    {
        requests.push_back({effect, Clock::now()});
        real.playEffect(effect);
    }
    void startAmbience() override { real.startAmbience(); }
    void stopAmbience() override { real.stopAmbience(); }
    void setAudible(bool audible) override { real.setAudible(audible); }
    void update() override { real.update(); }

    std::vector<Request> requests;

private:
    OpenAlOutput& real;
};

const char* nameOf(Sound sound)
{
    static const char* const names[] = {"jump", "collect", "crash", "splash", "game over", "win", "ambience"};
    return names[static_cast<int>(sound)];
}

class SoundMix : public GameTest {
protected:
    void SetUp() override
    {
        opened = Clock::now();
        output = OpenAlOutput::open();
        ASSERT_NE(output, nullptr);
        timed = std::make_unique<TimedOutput>(*output);
        setSoundOutput(timed.get());
        GameTest::SetUp();
    }

    // Closes the device, which completes the file, and reads it.
    Recording finishRecording()
    {
        setSoundOutput(nullptr);
        output.reset();
        return readRecording(waveBackend->recordingPath());
    }

    void TearDown() override
    {
        GameTest::TearDown();
        setSoundOutput(nullptr);
        output.reset();
    }

    double now() const { return std::chrono::duration<double>(Clock::now() - opened).count(); }

    // Frames of the game, one after the other, for `seconds` on the wall clock.
    void playFor(double seconds)
    {
        const double until = now() + seconds;
        while (now() < until) {
            step();
        }
    }

    void tapKey(int key)
    {
        keys->tap(key);
        step();
    }

    void loseALifeAtTheHeightLimit()
    {
        keys->press(GLFW_KEY_SPACE);
        const int before = lives;
        for (int i = 0; i < 400 && lives == before && !gameEnded; ++i) {
            step();
        }
        keys->release(GLFW_KEY_SPACE);
        stepFrames(2);
    }

    double secondsOf(Clock::time_point at) const { return std::chrono::duration<double>(at - opened).count(); }

    Clock::time_point opened;
    std::unique_ptr<OpenAlOutput> output;
    std::unique_ptr<TimedOutput> timed;
};

TEST_F(SoundMix, EverySoundStartsWhenAskedForAndPauseAndMLeaveSilence)
{
    // The first frame compiles the shaders; the ambience fades in over the frames after it.
    step();
    playFor(2.5);
    const double title = now();
    startGame();

    keys->press(GLFW_KEY_SPACE);
    step();
    keys->release(GLFW_KEY_SPACE);
    playFor(1.0);

    DrawObj* ball = currentBasketballs().front();
    placePlayer(glm::vec3(ball->modelMatrix[3]) + glm::vec3(0.0f, 0.0f, 1.5f));
    playFor(1.0);

    loseALifeAtTheHeightLimit();
    playFor(1.0);

    const DrawObj* water = firstObjectNamed("water");
    ASSERT_NE(water, nullptr);
    placePlayer(worldCentre(*water) * glm::vec3(1.0f, 0.0f, 1.0f) + glm::vec3(0.0f, 2.0f, 4.0f));
    const int beforeWater = lives;
    for (int i = 0; i < 200 && lives == beforeWater; ++i) {
        step();
    }
    playFor(1.0);

    tapKey(GLFW_KEY_P);
    const double paused = now();
    playFor(1.0);
    tapKey(GLFW_KEY_P);
    const double resumed = now();
    playFor(1.0);
    tapKey(GLFW_KEY_M);
    const double muted = now();
    playFor(1.0);
    tapKey(GLFW_KEY_M);
    const double unmuted = now();
    playFor(1.0);

    lives = 0;
    loseALifeAtTheHeightLimit();
    ASSERT_TRUE(gameEnded);
    playFor(4.0);
    const double quiet = now();

    tapKey(GLFW_KEY_R);
    startGame();
    placePlayer(glm::vec3(0.0f, 5.0f, static_cast<float>(currentLevel->getLength() + 8) + 0.6f));
    for (int i = 0; i < 30 && !gameWon; ++i) {
        step();
    }
    playFor(1.0);

    const std::vector<TimedOutput::Request> requests = timed->requests;
    const Recording mix = finishRecording();
    ASSERT_TRUE(mix.error.empty()) << mix.error;
    ASSERT_GT(mix.seconds(), quiet + 1.0) << "the recording is shorter than the game";

    std::vector<Sound> heard;
    for (const TimedOutput::Request& request : requests) {
        const double asked = secondsOf(request.at);
        const double onset = mix.firstReaching(asked - 5.0 * period, asked + 0.5, effectOnset);
        SCOPED_TRACE(nameOf(request.effect));
        ASSERT_GE(onset, 0.0) << "never heard";
        EXPECT_GE(onset - asked, -5.0 * period);
        EXPECT_LE(onset - asked, 2.0 * period);
        std::printf("%-9s asked at %6.3f s, heard at %6.3f s: %+5.1f ms\n", nameOf(request.effect), asked, onset,
                    1000.0 * (onset - asked));
        heard.push_back(request.effect);
    }
    EXPECT_EQ(heard, (std::vector<Sound>{Sound::Jump, Sound::Collect, Sound::Jump, Sound::Crash, Sound::Splash,
                                         Sound::Jump, Sound::Crash, Sound::GameOver, Sound::Win}));

    EXPECT_GT(mix.rms(title - 0.8, title), 0.004) << "no ambience under the title";
    EXPECT_LT(mix.peak(0.0, title), effectOnset) << "the ambience is not quiet";
    // The listener's gain is ramped down within a period; then nothing at all.
    EXPECT_LT(mix.peak(paused + 3.0 * period, paused + 0.9), silence) << "sound while paused";
    EXPECT_GT(mix.rms(resumed + 0.1, resumed + 0.9), 0.004) << "no sound after going on";
    EXPECT_LT(mix.peak(muted + 3.0 * period, muted + 0.9), silence) << "sound after M";
    EXPECT_GT(mix.rms(unmuted + 0.1, unmuted + 0.9), 0.004) << "no sound after M again";
    // The restart right after `quiet` fades the ambience in again, and like
    // every sound it can land up to a few periods before it was asked for.
    EXPECT_LT(mix.peak(quiet - 0.5, quiet - 5.0 * period), silence) << "the ambience goes on after game over";
    // Fades, not cuts: no step at a pause or M larger than the ambience makes itself.
    EXPECT_LT(mix.largestStep(paused - 0.05, paused + 0.2), 0.02);
    EXPECT_LT(mix.largestStep(muted - 0.05, muted + 0.2), 0.02);
    // Closing fades out first: the recording ends in silence, whatever was still ringing.
    EXPECT_LT(mix.peak(mix.seconds() - 0.03, mix.seconds()), silence) << "the close cuts the sound off";
}

TEST(SoundMixFiles, ASoundThatCannotBeLoadedIsNamedOnceAndOnlyItStaysSilent)
{
    const TempDir tree;
    fs::create_directories(tree.path() / "bin");
    fs::copy(fs::path(MARROWGATE_RUNTIME_DIR) / "Sounds", tree.path() / "Sounds");
    tree.write("Sounds/jump.wav", "not a sound");
    const fs::path before = fs::current_path();
    fs::current_path(tree.path() / "bin");

    ::testing::internal::CaptureStderr();
    std::unique_ptr<OpenAlOutput> output = OpenAlOutput::open();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    fs::current_path(before);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(errors.rfind("Sound: cannot load ../Sounds/jump.wav (", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;

    // A second apart, so that even a mixing thread that fell behind on a busy
    // machine and caught up cannot bring the two together in the recording.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    output->playEffect(Sound::Jump);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    output->playEffect(Sound::Collect);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    output.reset();

    const Recording mix = readRecording(waveBackend->recordingPath());
    ASSERT_TRUE(mix.error.empty()) << mix.error;
    const double onset = mix.firstReaching(0.0, mix.seconds(), effectOnset);
    ASSERT_GE(onset, 0.0) << "the collect sound is gone too";
    EXPECT_GT(onset, 0.7) << "the broken jump made a sound";
}

}  // namespace
