#pragma once
// Builds the course of one game: a start section, the gate, 24 generated
// sections and the exit, 27 sections of 17 units from z = 0 to z = -459.
// Chance decides only whether a generated section is a water gap or a barrel
// section; everything else follows from the section's index.

#include "level/level.h"

#include <array>
#include <memory>

// The level of the current game. Not an owner: the level belongs to whoever
// keeps the pointer that buildLevel returns. Freeing it goes through
// destroyLevel, which clears this pointer when it named that level.
extern Level* currentLevel;

// Builds a new level, points currentLevel at it, sets totalBasketballs to the
// number of basketballs placed (12) and hands the level to the caller. Needs a
// current GL context and the game's shader programs (the objects read
// normalsProgram, depthProgram and viewFrustum when they are made).
[[nodiscard]] std::unique_ptr<Level> buildLevel();

// Frees the level with everything in it and leaves currentLevel null if it
// pointed there. Take the objects' rigid bodies out of the world first.
void destroyLevel(std::unique_ptr<Level>& level);

// The one draw per generated section: 0 makes a water section, 1 a barrel
// section. The game leaves it at randomCourseDraw (std::rand() % 2, never
// seeded); tests point it elsewhere to choose the course and put it back.
using CourseDraw = int (*)();
int randomCourseDraw();
extern CourseDraw courseDraw;

// The draws a course is made of, one per generated section in course order:
// 0 a water section, 1 a barrel section.
inline constexpr int generatedSectionCount = 24;
using CourseDraws = std::array<int, generatedSectionCount>;
// What the latest build drew, so the same course can be built again.
const CourseDraws& lastCourseDraws();
// The next build takes these instead of drawing (nothing is drawn from the
// random source); the one after it draws again.
void buildNextCourseFrom(const CourseDraws& draws);
