#include "models.h"
#include "shapes.h"

namespace assetgen {

// A ball of radius 0.8 round its origin. Its texture is laid out by longitude (u)
// and latitude (v) exactly as this sphere is parameterised, which is how the
// seams painted on it come out as the seams of a ball.
Mesh buildBasketball() {
    Mesh mesh;
    addEllipsoid(mesh, glm::vec3(0.0f), glm::vec3(0.8f), 20, 10, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    return mesh;
}

}  // namespace assetgen
