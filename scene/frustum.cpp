#include "scene/frustum.h"

#include "app/camera.h"
#include "app/game_setup.h"
#include "scene/bounding_box.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

bool viewFrustumCulling = false;

namespace {

// Lengths are taken in double and rounded to float, so the planes come out
// the same whatever the compiler does with float square roots.
glm::vec3 normalized(const glm::vec3& v)
{
    const double length = std::sqrt(static_cast<double>(glm::dot(v, v)));
    return v / static_cast<float>(length);
}

FrustumPlane makePlane(const glm::vec3& point, const glm::vec3& normal)
{
    FrustumPlane plane;
    plane.point = point;
    plane.normal = normal;
    plane.distance = -glm::dot(normal, point);
    return plane;
}

}  // namespace

glm::vec3 computeViewDirection()
{
    glm::mat4 rotation = glm::rotate(glm::mat4(1.0f), cameraPitch, glm::vec3(1.0f, 0.0f, 0.0f));
    rotation = glm::rotate(rotation, cameraYaw, glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::vec3(glm::inverse(rotation) * glm::vec4(0.0f, 0.0f, -1.0f, 1.0f));
}

void updateFrustum()
{
    if (viewFrustum == nullptr) {
        return;
    }
    const glm::vec3 c = cameraPosition;
    const glm::vec3 d = computeViewDirection();
    const float t = static_cast<float>(2.0 * std::tan(static_cast<double>(projectionFovY) * 0.5));
    const float nearHeight = t * projectionNear;
    const float farWidth = t * projectionFar * projectionAspect;

    const glm::vec3 up = normalized(glm::vec3(0.0f, 1.0f, 0.0f));
    // Not normalised: its length is the cosine of the camera's tilt, which
    // only scales the side planes' normals, never flips them.
    const glm::vec3 right = glm::cross(d, up);
    const glm::vec3 farCentre = c + d * projectionFar;
    const glm::vec3 nearCentre = c + d * projectionNear;

    const glm::vec3 a = farCentre + right * (farWidth / 2.0f) - c;
    const glm::vec3 b = farCentre - right * (farWidth / 2.0f) - c;
    const glm::vec3 e = nearCentre + up * (nearHeight / 2.0f) - c;
    const glm::vec3 g = nearCentre - up * (nearHeight / 2.0f) - c;

    auto& planes = viewFrustum->planes;
    planes[0] = makePlane(farCentre, -d);
    planes[1] = makePlane(nearCentre, d);
    planes[2] = makePlane(c, glm::cross(up, normalized(a)));
    planes[3] = makePlane(c, normalized(glm::cross(normalized(b), up)));
    planes[4] = makePlane(c, normalized(glm::cross(normalized(e), right)));
    planes[5] = makePlane(c, glm::cross(right, normalized(g)));
}

int Frustum::boxInFrustum(const BoundingBox& box) const
{
    if (!viewFrustumCulling) {
        return INSIDE;
    }
    int verdict = INSIDE;
    for (const FrustumPlane& plane : planes) {
        int in = 0;
        int out = 0;
        for (const glm::vec3& corner : box.corners) {
            if (in > 0 && out > 0) {
                break;
            }
            // A zero or broken normal gives 0 or NaN here, which counts as
            // inside: such a plane never culls.
            if (glm::dot(plane.normal, corner) + plane.distance < 0.0f) {
                ++out;
            } else {
                ++in;
            }
        }
        if (in == 0) {
            return OUTSIDE;
        }
        if (out > 0) {
            verdict = INTERSECT;
        }
    }
    return verdict;
}
