#include "app/game_setup.h"

// Kept apart from the setup so that code which only reads the current game's
// objects (scene objects copy the program and frustum pointers) does not pull
// the whole setup in with it.
ShaderProgram* normalsProgram = nullptr;
ShaderProgram* depthProgram = nullptr;
ShaderProgram* textProgram = nullptr;
ShadowMap* shadowMap = nullptr;
Frustum* viewFrustum = nullptr;
TextRenderer* textRenderer = nullptr;
varn::scene::DrawObj* player = nullptr;
GameWorld* gameWorld = nullptr;
