#pragma once
// Whether the shadow light can darken any pixel of a model, decided on the
// CPU from the model's bounds, so that a model it cannot reach is drawn
// without the shadow-map read. "Cannot reach" must be certain: the model's
// pixels come out the same either way only where the read would give "lit"
// for every one of them, or where the light adds nothing to the model.

#include <glm/glm.hpp>

struct PointLight;
namespace varn::scene {
class DrawObj;
}

// False only when every point of the model's box lies clearly outside the
// light's cone (its share there is exactly zero), or clearly outside the
// sides of the light's view or behind the light (the map reads "lit" there).
bool shadowCanReach(const varn::scene::DrawObj& model, const PointLight& light, const glm::mat4& lightSpace);
