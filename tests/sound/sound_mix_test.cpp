// What a player hears: the real game with its OpenAL output, mixed by
// OpenAL Soft's loopback device one frame's share after each frame, and the
// mix read back. The game is stepped with scripted keys and an exact 1/60 s
// clock, so the same frames bring the same sounds to the same sample on any
// machine. Every sound the game asks for must start with the frame it was
// asked for in; pause, M and the end of a game must leave true silence.
#include "app/game_setup.h"
#include "app/entry.h"
#include "app/game_state.h"
#include "app/pause.h"
#include "desktop/focus_pause.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "scene/draw_obj.h"
#include "sound/openal_output.h"
#include "support/body_placement.h"
#include "support/game_fixture.h"
#include "support/loopback_mix.h"
#include "support/temp_dir.h"
#include "support/test_level.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using varn::scene::DrawObj;

constexpr double frame = 1.0 / 60.0;
// The mixer puts a mono sound into both channels at -3 dB: in the mix the
// ambience peaks at 0.074, and every effect passes 0.16 within its first
// milliseconds (the win's run-up is the quietest start).
constexpr double effectOnset = 0.1;
constexpr double silence = 1e-4;
// A sound starts with the first sample mixed after the frame that asked for
// it. The game-over chord swells the slowest: it stands clear of the
// loudest ambience (above 0.1 + 0.074) 20 to 25 ms into its file.
constexpr double slowestAttack = 0.025;
// OpenAL Soft ramps a change of gain over the first samples it mixes after
// the change: within one frame's share here.
constexpr double gainRamp = frame;

// Passes everything on to the real output and notes where in the mix each
// effect was asked for.
class MixStampedOutput final : public SoundOutput {
public:
    MixStampedOutput(OpenAlOutput& realOutput, const LoopbackMix& loopback) : real(realOutput), mix(loopback) {}
    struct Request {
        Sound effect;
        double at;  // seconds into the mix
    };

    void playEffect(Sound effect) override
    {
        requests.push_back({effect, mix.seconds()});
        real.playEffect(effect);
    }
    void startAmbience() override { real.startAmbience(); }
    void stopAmbience() override { real.stopAmbience(); }
    void setAudible(bool audible) override { real.setAudible(audible); }
    void setVolume(float level) override { real.setVolume(level); }
    void update(double now) override { real.update(now); }

    std::vector<Request> requests;

private:
    OpenAlOutput& real;
    const LoopbackMix& mix;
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
        output = loopback.openOutput();
        ASSERT_NE(output, nullptr) << loopback.error;
        stamped = std::make_unique<MixStampedOutput>(*output, loopback);
        setSoundOutput(stamped.get());
        GameTest::SetUp();
    }

    void TearDown() override
    {
        GameTest::TearDown();
        closeOutput();
    }

    // Closing fades out and mixes the fade: then the recording is complete.
    Recording finishRecording()
    {
        closeOutput();
        return loopback.recording();
    }

    void closeOutput()
    {
        setSoundOutput(nullptr);
        output.reset();
    }

    // One frame of the game, then its share of the mix.
    void play()
    {
        step(frame);
        loopback.render(frame);
    }

    void playFor(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / frame + 0.5); ++i) {
            play();
        }
    }

    void tapKey(int key)
    {
        keys->tap(key);
        play();
    }

    void startRunning()
    {
        keys->tap(GLFW_KEY_SPACE);
        play();
    }

    void placeAndPlay(const glm::vec3& origin)
    {
        pauseFor(PauseReason::Player);
        placeBody(*player, origin);
        play();
        setPause(PauseState{});
    }

    // Collisions on for the one hit only: between the moments it stages, the
    // cat runs on without hitting anything, so it asks for no other sound.
    void loseALifeAtTheHeightLimit()
    {
        collisionDetection = true;
        keys->press(GLFW_KEY_SPACE);
        const int before = lives;
        for (int i = 0; i < 400 && lives == before && !gameEnded; ++i) {
            play();
        }
        keys->release(GLFW_KEY_SPACE);
        collisionDetection = false;
        play();
        play();
    }

    void splashIntoTheWater()
    {
        const DrawObj* water = firstObjectNamed("water");
        ASSERT_NE(water, nullptr);
        const glm::vec3 centre = worldCentre(*water);
        placeAndPlay(glm::vec3(centre.x, 2.0f, centre.z + 4.0f));
        collisionDetection = true;
        const int before = lives;
        for (int i = 0; i < 200 && lives == before; ++i) {
            play();
        }
        collisionDetection = false;
    }

    LoopbackMix loopback;
    std::unique_ptr<OpenAlOutput> output;
    std::unique_ptr<MixStampedOutput> stamped;
};

// What the mix must hold between two moments of the game.
struct Expectation {
    const char* what;
    enum Kind { Audible, Silent, BelowEffects, NoClick, FadesFromWhereItWas } kind;
    double from;
    double to;
};

bool holds(const Recording& mix, const Expectation& expected)
{
    switch (expected.kind) {
    case Expectation::Audible:
        return mix.rms(expected.from, expected.to) > 0.004;
    case Expectation::Silent:
        return mix.peak(expected.from, expected.to) < silence;
    case Expectation::BelowEffects:
        return mix.peak(expected.from, expected.to) < effectOnset;
    case Expectation::NoClick:
        // A step far above what the ambience makes itself is a cut, not a fade.
        return mix.largestStep(expected.from, expected.to) < 0.02;
    case Expectation::FadesFromWhereItWas:
        // Just after a switch the sound is still there on its way down, not
        // gone at once, which a step test misses where the wave happens to be low.
        return mix.peak(expected.from, expected.to) >
               0.5 * mix.peak(2 * expected.from - expected.to, expected.from);
    }
    return false;
}

TEST_F(SoundMix, EverySoundStartsWithItsFrameAndPauseMAndTheEndLeaveSilence)
{
    // The ambience fades in under the title.
    playFor(1.5);
    const double title = loopback.seconds();
    startRunning();
    // The basketball first and then the water, while the cat runs at its
    // starting pace: the water gap brings it down only at that pace.
    DrawObj* ball = currentBasketballs().front();
    placeAndPlay(glm::vec3(ball->modelMatrix[3]) + glm::vec3(0.0f, 0.0f, 1.5f));
    collisionDetection = false;
    playFor(0.5);
    splashIntoTheWater();
    playFor(1.0);

    keys->press(GLFW_KEY_SPACE);
    play();
    keys->release(GLFW_KEY_SPACE);
    playFor(1.0);

    loseALifeAtTheHeightLimit();
    playFor(1.0);

    const double paused = loopback.seconds();
    tapKey(GLFW_KEY_P);
    playFor(1.0);
    const double resumed = loopback.seconds();
    tapKey(GLFW_KEY_P);
    playFor(1.0);
    const double muted = loopback.seconds();
    tapKey(GLFW_KEY_M);
    playFor(1.0);
    const double unmuted = loopback.seconds();
    tapKey(GLFW_KEY_M);
    playFor(1.0);

    lives = 0;
    loseALifeAtTheHeightLimit();
    ASSERT_TRUE(gameEnded);
    // The game-over chord and the ambience's fade are over well before this.
    playFor(3.5);
    const double restart = loopback.seconds();

    tapKey(GLFW_KEY_R);
    startRunning();
    placeAndPlay(glm::vec3(0.0f, 5.0f, static_cast<float>(currentLevel->getLength() + 8) + 0.6f));
    for (int i = 0; i < 30 && !gameWon; ++i) {
        play();
    }
    ASSERT_TRUE(gameWon);
    playFor(1.0);

    const std::vector<MixStampedOutput::Request> requests = stamped->requests;
    const Recording mix = finishRecording();

    std::vector<Sound> asked;
    for (const MixStampedOutput::Request& request : requests) {
        const double onset = mix.firstReaching(request.at, request.at + 0.5, effectOnset);
        SCOPED_TRACE(nameOf(request.effect));
        std::printf("%-9s asked at %7.4f s, heard at %7.4f s: %+5.1f ms\n", nameOf(request.effect), request.at, onset,
                    1000.0 * (onset - request.at));
        EXPECT_GE(onset, request.at) << "never heard";
        EXPECT_LE(onset, request.at + slowestAttack) << "heard late";
        EXPECT_LT(mix.peak(request.at - 0.1, request.at), effectOnset) << "heard before it was asked for";
        asked.push_back(request.effect);
    }
    EXPECT_EQ(asked, (std::vector<Sound>{Sound::Collect, Sound::Splash, Sound::Jump, Sound::Jump, Sound::Crash,
                                         Sound::Jump, Sound::Crash, Sound::GameOver, Sound::Win}));

    const Expectation expectations[] = {
        {"the ambience under the title", Expectation::Audible, title - 0.8, title},
        {"the ambience stays below the effects", Expectation::BelowEffects, 0.0, title},
        {"silence while paused", Expectation::Silent, paused + gainRamp, resumed},
        {"sound after going on", Expectation::Audible, resumed + 0.1, resumed + 0.9},
        {"silence after M", Expectation::Silent, muted + gainRamp, unmuted},
        {"sound after M again", Expectation::Audible, unmuted + 0.1, unmuted + 0.9},
        {"silence after game over", Expectation::Silent, restart - 0.5, restart},
        {"a pause fades", Expectation::NoClick, paused - 0.05, paused + 0.2},
        {"M fades", Expectation::NoClick, muted - 0.05, muted + 0.2},
        // Whatever still rang when the game closed.
        {"closing fades out", Expectation::Silent, mix.seconds() - 0.03, mix.seconds()},
    };
    for (const Expectation& expected : expectations) {
        EXPECT_TRUE(holds(mix, expected)) << expected.what << ", between " << expected.from << " and "
                                          << expected.to << " s";
    }
}

// The ambience alone, straight from the output on its own loopback device,
// stepped as the game steps it; `change` runs at the first frame from `at` on.
Recording ambienceMix(double seconds, const std::vector<std::pair<double, void (*)(OpenAlOutput&)>>& changes)
{
    LoopbackMix loopback;
    std::unique_ptr<OpenAlOutput> output = loopback.openOutput();
    if (!output) {
        ADD_FAILURE() << loopback.error;
        return {};
    }
    output->startAmbience();
    std::size_t next = 0;
    for (int i = 0; i < static_cast<int>(seconds / frame + 0.5); ++i) {
        const double now = i * frame;
        for (; next < changes.size() && changes[next].first <= now; ++next) {
            changes[next].second(*output);
        }
        output->update(now);
        loopback.render(frame);
    }
    output.reset();
    return loopback.recording();
}

TEST(SoundVolume, AStepDownScalesTheMixWithoutAClickAndMKeepsTheLevel)
{
    const auto half = [](OpenAlOutput& output) { output.setVolume(0.5f); };
    const auto mute = [](OpenAlOutput& output) { output.setAudible(false); };
    const auto unmute = [](OpenAlOutput& output) { output.setAudible(true); };
    const Recording full = ambienceMix(4.0, {});
    const Recording lowered = ambienceMix(4.0, {{2.0, half}});
    const Recording muted = ambienceMix(5.0, {{1.0, half}, {2.0, mute}, {3.0, unmute}});
    ASSERT_GT(full.rms(1.0, 4.0), 0.004);

    // Half the volume is 20 dB down: a tenth of every sample once the mixer
    // has ramped the gain, and the same mix as before until then.
    EXPECT_NEAR(lowered.rms(0.0, 2.0), full.rms(0.0, 2.0), 1e-6);
    EXPECT_NEAR(lowered.rms(2.0 + 2 * gainRamp, 4.0) / full.rms(2.0 + 2 * gainRamp, 4.0), 0.1, 0.002);
    // The ramp makes no step larger than the unchanged mix makes there itself.
    EXPECT_LE(lowered.largestStep(2.0 - gainRamp, 2.0 + 4 * gainRamp),
              full.largestStep(2.0 - gainRamp, 2.0 + 4 * gainRamp) + 1e-4);

    // M and back: the level is the lowered one, not full again.
    EXPECT_LT(muted.peak(2.0 + 2 * gainRamp, 3.0), silence);
    EXPECT_GT(muted.rms(3.0 + 2 * gainRamp, 5.0), 0.0004);
    EXPECT_LT(muted.peak(3.0 + 2 * gainRamp, 5.0), 0.11 * full.peak(0.0, 4.0));
}

// A frame slower than the fade (a busy machine, a restart) in which the sound
// is switched off: the gain must be ramped down by the mixer before the
// sources are held, however long the frame of the switch took.
TEST_F(SoundMix, SwitchedOffInASlowFrameTheSoundStillFades)
{
    struct Row {
        const char* name;
        std::function<void()> switchOff;
        std::function<void()> switchOn;
    };
    const std::vector<Row> rows{
        {"P", [this] { keys->tap(GLFW_KEY_P); }, [this] { tapKey(GLFW_KEY_P); }},
        {"M", [this] { keys->tap(GLFW_KEY_M); }, [this] { tapKey(GLFW_KEY_M); }},
        {"a lost focus", [] { onWindowFocus(window, GLFW_FALSE); }, [this] { tapKey(GLFW_KEY_P); }},
    };
    constexpr double slowFrame = 0.15;
    // A render that long is mixed in pieces of 2048 samples, and a change of
    // gain is ramped over the first of them.
    constexpr double mixerPiece = 2048.0 / LoopbackMix::sampleRate;
    playFor(1.5);
    startRunning();
    collisionDetection = false;
    std::vector<double> switchedOff;
    for (const Row& row : rows) {
        playFor(1.0);
        row.switchOff();
        switchedOff.push_back(loopback.seconds());
        step(slowFrame);
        loopback.render(slowFrame);
        playFor(0.5);
        row.switchOn();
    }
    playFor(0.5);
    const Recording mix = finishRecording();

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double at = switchedOff[i];
        const Expectation expectations[] = {
            {"sound up to the switch", Expectation::Audible, at - 0.5, at},
            {"a fade, no cut", Expectation::NoClick, at - 0.05, at + slowFrame + 0.2},
            {"still sounding as it starts to fade", Expectation::FadesFromWhereItWas, at, at + 0.005},
            {"silence once faded", Expectation::Silent, at + mixerPiece, at + 0.5},
        };
        for (const Expectation& expected : expectations) {
            EXPECT_TRUE(holds(mix, expected)) << rows[i].name << ": " << expected.what << ", between "
                                              << expected.from << " and " << expected.to << " s";
        }
    }
}

TEST(SoundMixFiles, ASoundThatCannotBeLoadedIsNamedOnceAndOnlyItStaysSilent)
{
    const TempDir tree;
    fs::create_directories(tree.path() / "bin");
    fs::copy(fs::path(MARROWGATE_RUNTIME_DIR) / "Sounds", tree.path() / "Sounds");
    tree.write("Sounds/jump.wav", "not a sound");
    const fs::path before = fs::current_path();
    fs::current_path(tree.path() / "bin");

    LoopbackMix loopback;
    ::testing::internal::CaptureStderr();
    std::unique_ptr<OpenAlOutput> output = loopback.openOutput();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    fs::current_path(before);
    ASSERT_NE(output, nullptr) << loopback.error;
    EXPECT_EQ(errors.rfind("Sound: cannot load ../Sounds/jump.wav (", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;

    loopback.render(0.2);
    output->playEffect(Sound::Jump);
    loopback.render(0.5);
    const double collect = loopback.seconds();
    output->playEffect(Sound::Collect);
    loopback.render(1.0);
    output.reset();

    const Recording mix = loopback.recording();
    EXPECT_LT(mix.peak(0.0, collect), silence) << "the broken jump made a sound";
    EXPECT_GE(mix.firstReaching(collect, collect + slowestAttack, effectOnset), 0.0) << "the collect sound is gone too";
}

}  // namespace
