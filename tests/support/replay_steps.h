#pragma once
// Steps shared by the replay tests: a game played to its end with a script,
// and its replay watched from the title screen's table, as a player would.

#include "support/game_fixture.h"

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <set>
#include <string>

// How a game ended, down to where the player's body was.
struct RunEnding {
    bool ended = false;
    bool won = false;
    int lives = 0;
    int basketballs = 0;
    int frames = 0;  // running frames, the one the game ended in included
    btVector3 place{0, 0, 0};
};

class ReplayGameTest : public GameTest {
protected:
    void TearDown() override;

    // Starts the game and steps it until it ends; `script` sets the input of
    // each running frame (numbered from 1) before it runs.
    RunEnding playToTheEnd(const std::function<void(int frame)>& script, int limit = 3000);
    // From the title screen: TAB, DOWN to the run whose replay is `replay`,
    // ENTER; then steps, with no input at all, until the replayed game ends.
    RunEnding watchReplay(const std::string& replay, int limit = 3000);
    // Chooses the row of the run whose replay is `replay` in the shown table.
    void chooseRow(const std::string& replay);

    // The replay names the table holds.
    std::set<std::string> keptReplays() const;
    // The one replay the table gained since `before`.
    std::string newReplay(const std::set<std::string>& before);

    RunEnding endingAfter(int frames) const;

    // Steers with the mouse, climbs with SPACE and the mouse button until the
    // cat is too high, over and over: a game lost in a few hundred frames.
    void climbAndSteer(int frame);
    // Lets go of whatever the run held, and R: the title screen of a new game.
    void letGoAndRestart();
};

// The replayed game ended as the played one did, down to the bits of the
// player's place.
void expectSameEnd(const RunEnding& replayed, const RunEnding& played);
