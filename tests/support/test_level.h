#pragma once
// Small hand-made levels for tests that need to know exactly what is near the
// player, built from the game's own catalogue objects.

#include "level/catalogue.h"
#include "level/level.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

// A level of sections whose object counts are given (each at least 2: floor
// and tube), every further object a middle barrel. Lights can be added to a
// section before the level is handed out through `lights`.
std::unique_ptr<Level> makeTestLevel(const std::vector<int>& objectsPerSection,
                                     const std::vector<std::vector<PointLight>>& lights = {});

// The basketballs of the current level, course order.
std::vector<varn::scene::DrawObj*> currentBasketballs();
// The first object of the current level with that name, or nullptr.
varn::scene::DrawObj* firstObjectNamed(const std::string& name);
// The centre of an object's geometry in the world.
glm::vec3 worldCentre(const varn::scene::DrawObj& object);

// Swaps the game's current level for another one for the life of the guard.
class LevelSwap {
public:
    explicit LevelSwap(Level* replacement);
    ~LevelSwap();
    LevelSwap(const LevelSwap&) = delete;
    LevelSwap& operator=(const LevelSwap&) = delete;

private:
    Level* saved;
};
