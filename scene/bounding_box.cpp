/*
 * Fits an axis-aligned box around a model's vertices and carries its eight corners through a
 * matrix. fitToVertices has to run first, since applyTransform starts from the local corners; it
 * does so on each call, so repeated transforms do not add up.
 */
#include "scene/bounding_box.h"

#include <glm/common.hpp>

void BoundingBox::fitToVertices(std::vector<glm::vec3> positions)
{
    // An object whose model did not load has no vertices; its box keeps the
    // default zero extent instead of being fitted to nothing.
    if (positions.empty()) {
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of a box that lies away
    // from it.
    glm::vec3 minimum = positions.front();
    glm::vec3 maximum = positions.front();
    for (const glm::vec3& p : positions) {
        for (int axis = 0; axis < 3; ++axis) {
            if (p[axis] < minimum[axis]) {
                minimum[axis] = p[axis];
            }
            if (p[axis] > maximum[axis]) {
                maximum[axis] = p[axis];
            }
        }
    }
    minCorner = minimum;
    size = maximum - minimum;
    // Corners i and i + 4 are diagonally opposite.
    localCorners = {
        minimum,
        minimum + glm::vec3(size.x, 0.0f, 0.0f),
        minimum + glm::vec3(0.0f, size.y, 0.0f),
        minimum + glm::vec3(0.0f, 0.0f, size.z),
        maximum,
        maximum - glm::vec3(size.x, 0.0f, 0.0f),
        maximum - glm::vec3(0.0f, size.y, 0.0f),
        maximum - glm::vec3(0.0f, 0.0f, size.z),
    };
}

void BoundingBox::applyTransform(const glm::mat4& m)
{
    transform = m;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = glm::vec3(m * glm::vec4(localCorners[i], 1.0f));
    }
}
