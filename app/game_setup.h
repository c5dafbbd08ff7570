#pragma once

struct ShaderProgram;
struct ShadowMap;
struct Frustum;
class TextRenderer;
class GameWorld;
namespace varn::scene {
class DrawObj;
}

// The objects of the current game. They are owned by the game that setupGame
// builds; these pointers only reach them and are repointed by every setup.
extern ShaderProgram* normalsProgram;
extern ShaderProgram* depthProgram;
extern ShaderProgram* textProgram;
extern ShadowMap* shadowMap;
extern Frustum* viewFrustum;
extern TextRenderer* textRenderer;
extern varn::scene::DrawObj* player;
extern GameWorld* gameWorld;
// currentLevel lives with the course builder (level/course_builder.h).

// Builds a complete new game, frees the previous one, and resets it.
void setupGame();
// Back to the start: player at the start, counters and flags cleared.
void resetGame();
// Frees the current game when the program ends.
void shutdownGame();

// Whether a frame waits for the display before the next begins. Off as the
// game is built: frames follow each other as fast as they are drawn. On: at
// the display's own rate. A kept setting may set it before the window opens;
// every setup applies it, and a change while the game runs applies at once.
bool frameCapOn();
void setFrameCap(bool on);

// The player's files; the course's files are named by the section catalogue.
inline constexpr const char* playerModelPath = "../Models/cat_.obj";
inline constexpr const char* playerTexturePath = "../Textures/black_fur.png";
inline constexpr const char* capModelPath = "../Models/cap_middle.obj";
inline constexpr const char* capTexturePath = "../Textures/cap_red.jpg";
