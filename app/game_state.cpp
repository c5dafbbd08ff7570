/*
 * Start values of the shared game state; resetGame sets some of them again for each game.
 */
#include "app/game_state.h"

double frameTime = 0.0;
float deltaTime = 0.0f;
bool gameStarted = false;
bool gameEnded = false;
bool gameWon = false;
int lives = 3;
int crashFrames = 0;
int basketballsCollected = 0;
int totalBasketballs = 0;
double lastCrashTime = 0.0;
double lastCollectTime = 0.0;
bool collisionDetection = true;
