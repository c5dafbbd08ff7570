#pragma once
// A model file imported through the game's loadModel, with its four lists.

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

struct Imported {
    bool ok = false;
    std::vector<std::uint16_t> indices;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
};

Imported import(const std::string& path);
