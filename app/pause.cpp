#include "app/pause.h"

#include "app/game_sound.h"
#include "app/game_state.h"

void togglePause()
{
    gamePaused = !gamePaused;
    applySoundSwitches();
}

void pauseRunningGame()
{
    if (gameStarted && !gameEnded && !gamePaused) {
        togglePause();
    }
}
