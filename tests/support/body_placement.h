#pragma once
// Putting a dynamic body exactly where a test wants it, so that the renderer,
// the camera follow and the next physics step all see the new place at once.

#include <glm/glm.hpp>

namespace varn::scene {
class DrawObj;
}

// The origin the body's motion state reports: what the game itself reads.
glm::vec3 bodyOrigin(const varn::scene::DrawObj& object);

// Moves the body (rotation kept) and its motion state to `origin`, stops it,
// and moves the object's drawing there too, as if it had run there.
void placeBody(varn::scene::DrawObj& object, const glm::vec3& origin);
