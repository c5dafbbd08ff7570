#pragma once

#include <glm/glm.hpp>

#include <array>
#include <vector>

struct BoundingBox {
    glm::vec3 size{0.0f};
    glm::vec3 minCorner{0.0f};
    std::array<glm::vec3, 8> corners{};       // world space, from applyTransform
    std::array<glm::vec3, 8> localCorners{};  // model space, from fitToVertices
    glm::mat4 transform{1.0f};

    // The minimum corner and its three neighbours, then the maximum and its three.
    void fitToVertices(std::vector<glm::vec3> positions);
    void applyTransform(const glm::mat4& m);
};
