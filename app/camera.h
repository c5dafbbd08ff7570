#pragma once

#include <glm/glm.hpp>

// The one camera. Its yaw is at the same time the player's steering value.
extern glm::vec3 cameraPosition;
extern float cameraPitch;  // radians about x; positive looks down
extern float cameraYaw;    // radians about y
extern glm::mat4 projectionMatrix;
// Kept beside the matrix for the view frustum.
extern float projectionFovY;
extern float projectionAspect;
extern float projectionNear;
extern float projectionFar;

// Rx(pitch) * Ry(yaw) * inverse(translate(cameraPosition)).
glm::mat4 computeViewMatrix();
// Stores the four parameters, builds projectionMatrix and returns a copy.
glm::mat4 setPerspective(float fovY, float aspect, float nearPlane, float farPlane);
// "view_proj" = projection * view, into normalsProgram.
void uploadViewProjection();
// The "view_proj" last given to normalsProgram, for the programs that take
// the same value later in the frame, after the game update moved the camera.
const glm::mat4& uploadedViewProjection();
