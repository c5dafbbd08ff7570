/*
 * Reads and sets the place of a Bullet body, keeping its motion state and drawn matrix in step.
 */
#include "support/body_placement.h"

#include "scene/draw_obj.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_transform.hpp>

glm::vec3 bodyOrigin(const varn::scene::DrawObj& object)
{
    btTransform transform;
    object.rigidBody->getMotionState()->getWorldTransform(transform);
    const btVector3& origin = transform.getOrigin();
    return {origin.x(), origin.y(), origin.z()};
}

void placeBody(varn::scene::DrawObj& object, const glm::vec3& origin)
{
    btRigidBody& body = *object.rigidBody;
    btTransform transform = body.getCenterOfMassTransform();
    transform.setOrigin(btVector3(origin.x, origin.y, origin.z));
    body.setCenterOfMassTransform(transform);
    // Bullet keeps this apart from the body's own transform; bodyOrigin reads only here, so
    // without this line it would report the old place.
    body.getMotionState()->setWorldTransform(transform);
    body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    // A sleeping body would stay out of the simulation until something woke it.
    body.activate(true);
    glm::mat4 drawn = object.modelMatrix;
    drawn[3] = glm::vec4(origin, 1.0f);
    object.modelMatrix = drawn;
}
