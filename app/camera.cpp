/*
 * Keeps the camera and projection values and combines them into the matrix the scene is drawn
 * with. uploadViewProjection computes it from what they hold at the call and keeps the product.
 * Later readers therefore get the uploaded value even after the camera has moved.
 */
#include "app/camera.h"

#include "app/game_setup.h"
#include "render/shader_program.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

glm::vec3 cameraPosition(0.0f, 2.5f, 7.5f);
float cameraPitch = 0.125f;
float cameraYaw = 0.0f;
float projectionFovY = 1.0471976f;
float projectionAspect = 1024.0f / 768.0f;
float projectionNear = 0.1f;
float projectionFar = 40.0f;
glm::mat4 projectionMatrix = glm::perspective(projectionFovY, projectionAspect, projectionNear, projectionFar);

glm::mat4 computeViewMatrix()
{
    glm::mat4 rotation = glm::rotate(glm::mat4(1.0f), cameraPitch, glm::vec3(1.0f, 0.0f, 0.0f));
    // Each rotate multiplies on the right, so a point is turned by the yaw first and by the pitch
    // after it.
    rotation = glm::rotate(rotation, cameraYaw, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 translation = glm::translate(glm::mat4(1.0f), cameraPosition);
    // A camera at z 7.5 moves the world by -7.5, which puts the eye at the origin before the
    // rotation.
    return rotation * glm::inverse(translation);
}

glm::mat4 setPerspective(float fovY, float aspect, float nearPlane, float farPlane)
{
    projectionFovY = fovY;
    projectionAspect = aspect;
    projectionNear = nearPlane;
    projectionFar = farPlane;
    projectionMatrix = glm::perspective(fovY, aspect, nearPlane, farPlane);
    return projectionMatrix;
}

namespace {

glm::mat4 lastViewProjection(1.0f);

}  // namespace

void uploadViewProjection()
{
    // Without a program the kept matrix stays as it was, the identity before the first upload.
    if (normalsProgram == nullptr) {
        return;
    }
    lastViewProjection = projectionMatrix * computeViewMatrix();
    // glUniform writes to the program in use, so this comes first.
    glUseProgram(normalsProgram->program);
    glUniformMatrix4fv(normalsProgram->uniformLocation("view_proj"), 1, GL_FALSE, glm::value_ptr(lastViewProjection));
}

const glm::mat4& uploadedViewProjection() { return lastViewProjection; }
