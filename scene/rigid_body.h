#pragma once

class btDynamicsWorld;

namespace varn::scene {
class DrawObj;

// Frees an object's body with its motion state, shape and collision mesh,
// taking it out of `world` first if it is still in it. Safe on an object
// without a body.
void destroyBody(DrawObj& object, btDynamicsWorld* world);

}  // namespace varn::scene
