/*
 * Takes the starting pose; the bounding box is left default-constructed.
 */
#include "scene/scene_object.h"

namespace varn::scene {

SceneObject::SceneObject(const glm::mat4& initialModelMatrix) : modelMatrix(initialModelMatrix) {}

SceneObject::~SceneObject() = default;

}  // namespace varn::scene
