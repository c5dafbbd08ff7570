#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace varn::scene {
class DrawObj;
}

// A player whose body origin rises above this height crashes, once per near section.
inline constexpr float heightLimit = 9.5f;

// Points at the end of a game: 50 per basketball and 100 per life left.
inline constexpr int runScore(int basketballs, int livesLeft) { return basketballs * 50 + livesLeft * 100; }

enum class ContactResult { None = 0, Crash = 1, Collected = 2 };

// The game update of a running frame: physics step, contacts, player control.
// Counts at most one hit per physics step taken: a contact with an obstacle or
// the player above the height limit.
void updateGame();
// Takes at most one event: the first penetrating contact, in manifold and
// point order, with a contact object of `models`. It changes the objects it
// finds, never the list, so the game update hands it the renderer's list
// itself rather than a copy made every frame.
ContactResult evaluateContacts(const std::vector<varn::scene::DrawObj*>& models);
// Once in a frame that draws near sections: the course end, for the player's
// body origin read at the start of the frame. It asks the same of every near
// section, so asking once for all of them is enough.
void applySectionRules(const glm::vec3& playerOrigin);
// Every frame after the scene, before the texts: collision switch, lost
// lives (none while paused), game over; an ended game's lives never below 0
// from the frame after its end, and no crash notice over its end screen.
void applyLifeRules();
