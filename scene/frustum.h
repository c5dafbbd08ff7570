#pragma once

#include <glm/glm.hpp>

#include <array>

struct BoundingBox;

// Culling is off at program start; F8 switches it.
extern bool viewFrustumCulling;

enum FrustumVerdict { OUTSIDE = 0, INSIDE = 1, INTERSECT = 2 };

struct FrustumPlane {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // points into the frustum
    float distance = 0.0f;   // -(normal . point)
};

struct Frustum {
    // far, near, right, left, top, bottom
    std::array<FrustumPlane, 6> planes{};

    int boxInFrustum(const BoundingBox& box) const;
};

// The camera's viewing direction in world space.
glm::vec3 computeViewDirection();
// Recomputes the planes of viewFrustum from the camera; once per frame.
void updateFrustum();
