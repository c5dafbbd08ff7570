/*
 * Drives whole games for the replay tests: plays one with scripted input, finds the replay it
 * added to the score table, picks that row in the table on screen and steps the replay to its end.
 * Played and watched games are both summed up by endingAfter, so that expectSameEnd can compare
 * them field by field. endingAfter reads the game's shared state, so it has to run before the next
 * game begins. A test takes keptReplays before playing and hands that set to newReplay afterwards.
 */
#include "support/replay_steps.h"

#include "app/game_setup.h"
#include "app/game_state.h"
#include "replays/best_runs.h"
#include "replays/replay_viewer.h"
#include "replays/table_view.h"
#include "scene/draw_obj.h"
#include "scores/score_store.h"

#include <GLFW/glfw3.h>

void ReplayGameTest::TearDown()
{
    // The replay and the table view are put away before the base fixture tears down its own part.
    stopReplay();
    hideTableView();
    GameTest::TearDown();
}

RunEnding ReplayGameTest::endingAfter(int frames) const
{
    RunEnding ending;
    ending.ended = gameEnded;
    ending.won = gameWon;
    ending.lives = lives;
    ending.basketballs = basketballsCollected;
    ending.frames = frames;
    ending.place = player->rigidBody->getCenterOfMassTransform().getOrigin();
    return ending;
}

RunEnding ReplayGameTest::playToTheEnd(const std::function<void(int frame)>& script, int limit)
{
    startGame();
    for (int frame = 1; frame <= limit; ++frame) {
        script(frame);
        step();
        if (gameEnded) {
            // Its run and replay are kept by the writer of the player's files.
            waitForFileWrites();
            return endingAfter(frame);
        }
    }
    ADD_FAILURE() << "the game did not end in " << limit << " frames";
    return endingAfter(limit);
}

// Finds the row's index in the score file, then goes there by keys alone. With 5 rows and the
// replay at index 2, that is five UPs to reach the top from wherever the choice stood, then two
// DOWNs; it relies on UP stopping at the first row. A failed ASSERT_LT leaves only this method,
// not its caller.
void ReplayGameTest::chooseRow(const std::string& replay)
{
    const BestRuns runs = readBestRuns(scoreFileFromEnvironment());
    std::size_t row = 0;
    while (row < runs.rows.size() && runs.rows[row].run.replay != replay) {
        ++row;
    }
    ASSERT_LT(row, runs.rows.size()) << replay << " is in no row of the table";
    for (std::size_t i = 0; i < runs.rows.size(); ++i) {
        keys->tap(GLFW_KEY_UP);
        // Each tap needs a step of its own, since two taps before the game looks would read as a
        // single press.
        step();
    }
    for (std::size_t i = 0; i < row; ++i) {
        keys->tap(GLFW_KEY_DOWN);
        step();
    }
}

RunEnding ReplayGameTest::watchReplay(const std::string& replay, int limit)
{
    if (!tableViewShown()) {
        keys->tap(GLFW_KEY_TAB);
        step();
    }
    EXPECT_TRUE(tableViewShown());
    chooseRow(replay);
    keys->tap(GLFW_KEY_ENTER);
    step();
    EXPECT_EQ(replayProgress().phase, ReplayPhase::LeadIn);
    for (int frame = 0; frame <= limit; ++frame) {
        step();
        if (gameEnded) {
            // The count comes from the replay's own progress, because this loop starts counting
            // while the lead-in is still on.
            return endingAfter(replayProgress().frame);
        }
    }
    ADD_FAILURE() << "the replay did not end in " << limit << " frames";
    return endingAfter(replayProgress().frame);
}

std::set<std::string> ReplayGameTest::keptReplays() const
{
    std::set<std::string> names;
    for (const BestRun& row : readBestRuns(scoreFileFromEnvironment()).rows) {
        // Rows without a place or without a replay name are left out here, whereas chooseRow
        // counts every row.
        if (row.place > 0 && !row.run.replay.empty()) {
            names.insert(row.run.replay);
        }
    }
    return names;
}

std::string ReplayGameTest::newReplay(const std::set<std::string>& before)
{
    // The run's replay is kept by the writer of the player's files.
    waitForFileWrites();
    std::string added;
    for (const std::string& name : keptReplays()) {
        if (before.count(name) == 0) {
            EXPECT_TRUE(added.empty()) << "more than one new replay: " << added << ", " << name;
            added = name;
        }
    }
    EXPECT_FALSE(added.empty()) << "the run kept no replay";
    return added;
}

// The cursor moves by +3 and then by -3 for 20 frames each, so the sideways motion cancels out,
// while the vertical part, 0 to 6 a frame, only adds up. In each cycle of 90 frames, SPACE goes
// down at 10 and up at 60, when the mouse button takes over until 85; frame 100 presses SPACE
// again.
void ReplayGameTest::climbAndSteer(int frame)
{
    keys->moveCursor(frame % 40 < 20 ? 3.0 : -3.0, frame % 7);
    if (frame % 90 == 10) {
        keys->press(GLFW_KEY_SPACE);
    }
    if (frame % 90 == 60) {
        keys->release(GLFW_KEY_SPACE);
        keys->pressButton(GLFW_MOUSE_BUTTON_LEFT);
    }
    if (frame % 90 == 85) {
        keys->releaseButton(GLFW_MOUSE_BUTTON_LEFT);
    }
}

// Held keys, buttons and the pad's stick keep their state from frame to frame, so they are let go
// before the step that sees R.
void ReplayGameTest::letGoAndRestart()
{
    keys->release(GLFW_KEY_SPACE);
    keys->releaseButton(GLFW_MOUSE_BUTTON_LEFT);
    keys->pad.leftX = 0.0f;
    keys->tap(GLFW_KEY_R);
    step();
}

void expectSameEnd(const RunEnding& replayed, const RunEnding& played)
{
    ASSERT_TRUE(played.ended);
    ASSERT_TRUE(replayed.ended);
    EXPECT_EQ(replayed.won, played.won);
    EXPECT_EQ(replayed.lives, played.lives);
    EXPECT_EQ(replayed.basketballs, played.basketballs);
    EXPECT_EQ(replayed.frames, played.frames);
    // Not merely close: the same steps from the same input land on the same bits.
    EXPECT_EQ(replayed.place, played.place) << "played (" << played.place.x() << ", " << played.place.y() << ", "
                                            << played.place.z() << "), replayed (" << replayed.place.x() << ", "
                                            << replayed.place.y() << ", " << replayed.place.z() << ")";
    // Taken from the current replay progress, not from `replayed`, so call this before another
    // replay takes its place.
    EXPECT_TRUE(replayProgress().endedAsRecorded);
}
