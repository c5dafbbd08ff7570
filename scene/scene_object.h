/*
 * Common base of scene objects: a pose and a box, with update and draw left to the derived
 * classes.
 */
#pragma once

#include "scene/bounding_box.h"

#include <glm/glm.hpp>

namespace varn::scene {

class SceneObject {
public:
    explicit SceneObject(const glm::mat4& initialModelMatrix);
    virtual ~SceneObject();
    virtual void update(float deltaTime) = 0;
    virtual void draw() = 0;

    glm::mat4 modelMatrix;
    BoundingBox boundingBox;
};

}  // namespace varn::scene
