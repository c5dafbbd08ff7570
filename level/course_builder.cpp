/*
 * Builds a course by appending the start, the gate, the generated sections and the exit to a new
 * Level, whose running length gives each its place. For every generated section drawFor supplies a
 * draw, from a given course or from courseDraw, and records it; the index settles the rest. The
 * recorded draws, the given draws, currentLevel and totalBasketballs are shared state, so one
 * build at a time.
 */
#include "level/course_builder.h"

#include "app/game_state.h"
#include "level/catalogue.h"

#include <cstdlib>
#include <optional>

Level* currentLevel = nullptr;

int randomCourseDraw() { return std::rand() % 2; }

CourseDraw courseDraw = randomCourseDraw;

namespace {

CourseDraws latestDraws{};
std::optional<CourseDraws> givenDraws;

// A given course is built once; every other build draws.
int drawFor(int index)
{
    // Indices count from 1 and the array from 0, so index 24 uses slot 23.
    const int draw = givenDraws ? (*givenDraws)[index - 1] : courseDraw();
    // The record holds only 0 or 1, because a replaced courseDraw may return another nonzero
    // number, which also means a barrel section.
    latestDraws[index - 1] = draw == 0 ? 0 : 1;
    return draw;
}

ObjectKind barrelFor(int index)
{
    switch (index % 3) {
    case 0:
        return ObjectKind::BarrelLeft;
    case 1:
        return ObjectKind::BarrelRight;
    default:
        return ObjectKind::BarrelMiddle;
    }
}

// Every third section has a spotlight, alternating sides; the other even ones
// a wall lamp; the rest stay dark.
void addLighting(LevelSection& section, int index)
{
    if (index % 3 == 0) {
        const bool left = index % 2 == 1;
        const Side side = left ? Side::Left : Side::Right;
        addCourseObject(section, left ? ObjectKind::SpotlightLeft : ObjectKind::SpotlightRight);
        addCourseLight(section, LightPreset::SpotFill, side);
        addCourseLight(section, LightPreset::SpotBeam, side);
    } else if (index % 2 == 0) {
        addCourseObject(section, ObjectKind::WallLamp);
        addCourseLight(section, LightPreset::WallLampLight);
    }
}

// Basketballs stand on even sections, 3 units before the section starts,
// at x = i mod 5, mirrored to the left on multiples of 4.
float basketballX(int index)
{
    // Index 8 gives 8 % 5 = 3 and, as a multiple of 4, x = -3; index 10 gives 0.
    const int offset = index % 5;
    return static_cast<float>(index % 4 == 0 ? -offset : offset);
}

std::unique_ptr<LevelSection> buildGeneratedSection(int index)
{
    const int draw = drawFor(index);
    std::unique_ptr<LevelSection> section;
    if (draw == 0) {
        section = makeSection(Frame::Gap);
        addCourseObject(*section, ObjectKind::Water)->name = "water";
    } else {
        section = makeSection(Frame::Plain);
        addCourseObject(*section, barrelFor(index));
    }
    if (index % 3 == 0) {
        addCourseObject(*section, ObjectKind::PipeGroup);
    }
    addLighting(*section, index);
    if (index % 2 == 0) {
        addCourseObject(*section, ObjectKind::Basketball, glm::vec3(basketballX(index), 5.0f, 3.0f));
        ++totalBasketballs;
    }
    if (index % 4 == 0) {
        // The pipe's shift along z follows the index: 4 gives 4, 8 gives 2 and 12 gives 0.
        addCourseObject(*section, ObjectKind::DoubleCeilingPipe,
                        glm::vec3(0.0f, 0.0f, static_cast<float>(index % 6)));
    }
    return section;
}

void append(Level& level, std::unique_ptr<LevelSection> section)
{
    // The level takes ownership first, since addSection stores only the raw pointer.
    level.addSection(level.keep(std::move(section)));
}

}  // namespace

std::unique_ptr<Level> buildLevel()
{
    totalBasketballs = 0;
    auto level = std::make_unique<Level>();
    currentLevel = level.get();

    FixedSections fixed = makeFixedSections();
    append(*level, std::move(fixed.start));
    append(*level, std::move(fixed.gate));
    for (int index = 1; index <= generatedSectionCount; ++index) {
        append(*level, buildGeneratedSection(index));
    }
    // Cleared only after the loop, because drawFor reads the given draws for each section.
    givenDraws.reset();
    completeExitSection(*fixed.exit);
    append(*level, std::move(fixed.exit));
    return level;
}

const CourseDraws& lastCourseDraws() { return latestDraws; }

void buildNextCourseFrom(const CourseDraws& draws) { givenDraws = draws; }

void destroyLevel(std::unique_ptr<Level>& level)
{
    // Compared while the level still exists; freeing another level leaves currentLevel as it is.
    if (currentLevel == level.get()) {
        currentLevel = nullptr;
    }
    level.reset();
}
