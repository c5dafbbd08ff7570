// The additions meet only in the core's seams, each value with one owner, so
// the order in which they are plugged in does not matter: in any order the
// same scripted run ends alike and records the same replay, and that replay,
// held and paused by the watcher's window on the way, ends as the run did.
#include "app/entry.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "desktop/focus_pause.h"
#include "game/additions.h"
#include "replays/replay_file.h"
#include "replays/replay_viewer.h"
#include "scene/draw_obj.h"
#include "scores/run_replays.h"
#include "scores/score_store.h"
#include "support/file_text.h"
#include "support/replay_steps.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What one run and its replay came to.
struct RunAndReplay {
    RunEnding played;
    RunEnding replayed;
    bool endedAsRecorded = false;
    std::string replayFile;
};

// One test's worth of game, set up and torn down by hand, once per order.
class Session : public ReplayGameTest {
public:
    void TestBody() override {}
    using ReplayGameTest::SetUp;
    using ReplayGameTest::TearDown;

    // Pauses of every kind on the way: P, the pad's Start, a pad plugged in
    // and the window losing the focus.
    RunAndReplay pausedRun()
    {
        RunAndReplay result;
        result.played = playToTheEnd([this](int frame) {
            keys->moveCursor(frame % 40 < 20 ? 3.0 : -3.0, 0.0);
            if (frame % 90 == 10) {
                keys->press(GLFW_KEY_SPACE);
            }
            if (frame % 90 == 60) {
                keys->release(GLFW_KEY_SPACE);
            }
            keys->pad.connected = frame > 30;
            keys->pad.leftX = frame % 50 < 25 ? 0.8f : -0.6f;
            keys->pad.start = frame == 70;
            if (frame == 40 || frame == 55 || frame == 100 || frame == 150) {
                keys->tap(GLFW_KEY_P);
            }
            if (frame == 130) {
                onWindowFocus(window, GLFW_FALSE);
            }
        });
        keys->release(GLFW_KEY_SPACE);
        keys->pad = PadState{};
        const std::string replay = newReplay({});
        result.replayFile = readAll(replayFolderFor(scoreFileFromEnvironment()) / replay);
        keys->tap(GLFW_KEY_R);
        step();
        // Watched from the table: held by P for a while, and paused by the
        // watcher's window once.
        keys->tap(GLFW_KEY_TAB);
        step();
        chooseRow(replay);
        keys->tap(GLFW_KEY_ENTER);
        step();
        stepFrames(50);
        keys->tap(GLFW_KEY_P);
        stepFrames(20);
        keys->tap(GLFW_KEY_P);
        stepFrames(60);
        onWindowFocus(window, GLFW_FALSE);
        stepFrames(20);
        keys->tap(GLFW_KEY_P);
        for (int frame = 0; frame < 3000 && !gameEnded; ++frame) {
            step();
        }
        result.replayed = endingAfter(replayProgress().frame);
        result.endedAsRecorded = replayProgress().endedAsRecorded;
        return result;
    }
};

RunAndReplay playInOrder(const std::vector<Addition>& order)
{
    // The course and the crash notice draw from the C library's generator:
    // every order starts it alike.
    std::srand(1);
    reinstallAdditions(order);
    Session session;
    session.SetUp();
    const RunAndReplay run = session.pausedRun();
    session.TearDown();
    return run;
}

std::vector<int> windowPausesIn(const std::string& replayFile)
{
    const ParsedReplay parsed = parseReplay(replayFile);
    EXPECT_EQ(parsed.status, ReplayStatus::Ok) << parsed.reason;
    return parsed.replay.windowPauses;
}

void expectAlike(const RunEnding& ending, const RunEnding& expected)
{
    EXPECT_EQ(ending.ended, expected.ended);
    EXPECT_EQ(ending.won, expected.won);
    EXPECT_EQ(ending.lives, expected.lives);
    EXPECT_EQ(ending.basketballs, expected.basketballs);
    EXPECT_EQ(ending.frames, expected.frames);
    EXPECT_EQ(ending.place, expected.place);
}

TEST(AdditionOrder, TheSameRunsEndAlikeAndRecordTheSameReplaysInAnyOrder)
{
    using A = Addition;
    const std::vector<Addition> shipped = shippedAdditionOrder();
    const std::vector<Addition> reversed(shipped.rbegin(), shipped.rend());
    const std::vector<std::vector<Addition>> others{
        reversed,
        {A::Replays, A::Options, A::Pad, A::Settings, A::RenderScale, A::Sound, A::ScoreKeeping, A::Desktop},
    };
    const RunAndReplay expected = playInOrder(shipped);
    ASSERT_TRUE(expected.played.ended);
    EXPECT_EQ(windowPausesIn(expected.replayFile), std::vector<int>{130});
    EXPECT_TRUE(expected.endedAsRecorded);
    expectAlike(expected.replayed, expected.played);
    for (std::size_t o = 0; o < others.size(); ++o) {
        SCOPED_TRACE("order " + std::to_string(o + 1));
        const RunAndReplay run = playInOrder(others[o]);
        expectAlike(run.played, expected.played);
        EXPECT_EQ(windowPausesIn(run.replayFile), std::vector<int>{130});
        EXPECT_TRUE(run.replayFile == expected.replayFile) << "the replays differ";
        EXPECT_TRUE(run.endedAsRecorded);
        expectAlike(run.replayed, run.played);
    }
    reinstallAdditions(shipped);
}

}  // namespace
