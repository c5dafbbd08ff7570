/*
 * Strings sections along negative z and answers which of them lie near the player. addSection
 * shifts a section's objects and lights by the running length, which starts the next section where
 * the last one ended. nearSectionsAround filters the active sections by distance, keeps the answer
 * until the player has gone far enough, and forgets sections well behind; reset brings those back
 * from the full list. Ownership sits apart from these lists, in the keep methods.
 */
#include "level/level.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <iostream>

using varn::scene::DrawObj;

namespace {

// Distances along the course, measured from z = 0, relative to the player's.
constexpr float nearAhead = 51.0f;    // three sections in front are drawn
constexpr float nearBehind = -27.0f;  // and what is still on screen behind
constexpr float dropBehind = -34.0f;  // two sections behind: safe to forget
constexpr float refreshStep = 17.0f;  // recompute once a section has passed

}  // namespace

// Floor and tube become the first two listed objects, but are owned only once they are passed to
// keep.
LevelSection::LevelSection(float sectionLength, DrawObj* floorObject, DrawObj* tubeObject)
    : length(sectionLength), objects{floorObject, tubeObject}, floor(floorObject), tube(tubeObject)
{
}

LevelSection::~LevelSection() = default;

void LevelSection::addObject(DrawObj* object) { objects.push_back(object); }

void LevelSection::addLight(PointLight* light) { lights.push_back(light); }

std::vector<PointLight*> LevelSection::getLights() { return lights; }

std::vector<DrawObj*> LevelSection::getObjects() { return objects; }

DrawObj* LevelSection::getFloor() { return floor; }

DrawObj* LevelSection::getTube() { return tube; }

DrawObj* LevelSection::keep(std::unique_ptr<DrawObj> object, std::unique_ptr<Texture> texture)
{
    if (texture) {
        ownedTextures.push_back(std::move(texture));
    }
    // Read before the move, which leaves the unique_ptr null.
    DrawObj* kept = object.get();
    if (object) {
        ownedObjects.push_back(std::move(object));
    }
    return kept;
}

PointLight* LevelSection::keep(std::unique_ptr<PointLight> light)
{
    PointLight* kept = light.get();
    if (light) {
        ownedLights.push_back(std::move(light));
    }
    return kept;
}

Level::Level() = default;

Level::~Level() = default;

void Level::addSection(LevelSection* section)
{
    for (DrawObj* object : section->getObjects()) {
        placeObject(object);
    }
    for (PointLight* light : section->getLights()) {
        // length runs downward, so after two sections of 17 it is -34 and the third begins there.
        light->position.z += length;
    }
    section->startZ = length;
    length -= section->length;
    activeSections.push_back(section);
    allSections.push_back(section);
}

std::vector<LevelSection*> Level::getNearSections(float z) { return nearSectionsAround(z); }

const std::vector<LevelSection*>& Level::nearSectionsAround(float z)
{
    scratchSections.clear();
    const float distance = std::fabs(z);
    // A lookup at distance 0 sets refreshDistance to 17, so later calls up to 17 return the stored
    // list. So does any smaller distance, as when the player moves back.
    if (!nearSections.empty() && distance <= refreshDistance) {
        return nearSections;
    }

    bool dropHead = false;
    for (LevelSection* section : activeSections) {
        // Element [3][2] is the floor's z translation, so the section's place is read from its
        // floor and not from startZ.
        const float sectionDistance = std::fabs(section->getFloor()->modelMatrix[3][2]);
        const float d = sectionDistance - distance;
        // At distance 100 this keeps sections beginning between 73 and 151: those at 85, 102, 119
        // and 136.
        if (d < nearAhead && d > nearBehind) {
            scratchSections.push_back(section);
        }
        if (d < dropBehind) {
            dropHead = true;
        }
    }
    // The list is in course order, so its head is the farthest behind. One is dropped per refresh,
    // and the last one stays.
    if (dropHead && activeSections.size() > 1) {
        activeSections.erase(activeSections.begin());
    }

    // Copying into the existing vector reuses its capacity, which reset reserved.
    nearSections = scratchSections;
    refreshDistance = distance + refreshStep;
    return nearSections;
}

std::vector<LevelSection*> Level::getSections() { return currentSections(); }

const std::vector<LevelSection*>& Level::currentSections() const
{
    return nearSections.empty() ? activeSections : nearSections;
}

int Level::getLength() { return static_cast<int>(length); }

void Level::placeObject(DrawObj* object)
{
    // The shift is multiplied on the right, so it runs along the object's own axes. It matches the
    // course's z only while the matrix holds no rotation or scale, as with the catalogue's plain
    // translations.
    object->modelMatrix = object->modelMatrix * glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, length));
}

void Level::reset()
{
    std::cout << allSections.size() << std::endl;
    activeSections = allSections;
    // The near sections are looked up while the game runs: room for all of
    // them now, so that the frames allocate nothing for them.
    scratchSections.reserve(allSections.size());
    nearSections.reserve(allSections.size());
}

LevelSection* Level::keep(std::unique_ptr<LevelSection> section)
{
    LevelSection* kept = section.get();
    if (section) {
        ownedSections.push_back(std::move(section));
    }
    return kept;
}
