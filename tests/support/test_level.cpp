/*
 * Builds small levels for tests, swaps them in for the game's current level, and looks up objects
 * in whichever level is current. makeTestLevel gives the level to its caller, while LevelSwap only
 * borrows a pointer, so the level must outlive the swap. The lookups return plain pointers that
 * own nothing.
 */
#include "support/test_level.h"

#include "level/course_builder.h"

#include <gtest/gtest.h>

namespace {

// Hands the object and its texture to the section to keep; the caller still passes the returned
// pointer to addObject.
varn::scene::DrawObj* keepObject(LevelSection& section, ObjectKind kind)
{
    CourseObject made = makeCourseObject(kind);
    return section.keep(std::move(made.object), std::move(made.texture));
}

}  // namespace

std::unique_ptr<Level> makeTestLevel(const std::vector<int>& objectsPerSection,
                                     const std::vector<std::vector<PointLight>>& lights)
{
    ::testing::internal::CaptureStdout();
    // Whatever the building prints goes into the capture begun above and is dropped at the end.
    auto level = std::make_unique<Level>();
    for (std::size_t i = 0; i < objectsPerSection.size(); ++i) {
        CourseObject floor = makeCourseObject(ObjectKind::Floor);
        CourseObject tube = makeCourseObject(ObjectKind::Tube);
        // The section gets the raw pointers before the moves below, after which floor and tube no
        // longer hold the objects.
        auto section = std::make_unique<LevelSection>(sectionLength, floor.object.get(), tube.object.get());
        section->keep(std::move(floor.object), std::move(floor.texture));
        section->keep(std::move(tube.object), std::move(tube.texture));
        // Floor and tube count as the first two: 5 adds three barrels, while 0, 1 and 2 add none.
        for (int extra = 2; extra < objectsPerSection[i]; ++extra) {
            section->addObject(keepObject(*section, ObjectKind::BarrelMiddle));
        }
        // `lights` may be shorter than `objectsPerSection`; sections past its end get none.
        if (i < lights.size()) {
            for (const PointLight& light : lights[i]) {
                section->addLight(section->keep(std::make_unique<PointLight>(light)));
            }
        }
        level->addSection(level->keep(std::move(section)));
    }
    ::testing::internal::GetCapturedStdout();
    return level;
}

// Nested swaps have to end in reverse order, since each puts back the level it found.
LevelSwap::LevelSwap(Level* replacement) : saved(currentLevel) { currentLevel = replacement; }

LevelSwap::~LevelSwap() { currentLevel = saved; }

std::vector<varn::scene::DrawObj*> currentBasketballs()
{
    std::vector<varn::scene::DrawObj*> found;
    for (LevelSection* section : currentLevel->allSections) {
        for (varn::scene::DrawObj* object : section->getObjects()) {
            if (object->name == "collect_item") {
                found.push_back(object);
            }
        }
    }
    return found;
}

varn::scene::DrawObj* firstObjectNamed(const std::string& name)
{
    for (LevelSection* section : currentLevel->allSections) {
        for (varn::scene::DrawObj* object : section->getObjects()) {
            if (object->name == name) {
                return object;
            }
        }
    }
    return nullptr;
}

glm::vec3 worldCentre(const varn::scene::DrawObj& object)
{
    // The bounds start inverted, so that the first vertex sets both. With no vertices they cancel
    // out and the result is the origin.
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (const glm::vec3& p : object.positions) {
        const glm::vec3 world(object.modelMatrix * glm::vec4(p, 1.0f));
        low = glm::min(low, world);
        high = glm::max(high, world);
    }
    // The middle of the bounding box, not the mean of the vertices: x from 1 to 5 gives 3, however
    // the points are spread between.
    return (low + high) * 0.5f;
}
