#pragma once

#include "mesh.h"

#include <functional>
#include <vector>

namespace assetgen {

// Texture coordinates of a flat or curved part, from the point and its surface parameters.
using UvFn = std::function<glm::vec2(const glm::vec3& position, float s, float t)>;

// A flat rectangle from `corner` along two edges, split into columns x rows quads;
// it faces along cross(edgeU, edgeV).
void addPlane(Mesh& mesh, const glm::vec3& corner, const glm::vec3& edgeU, const glm::vec3& edgeV, int columns,
              int rows, const UvFn& uv);

// An axis-aligned box whose six sides face outwards; `sides` picks which ones are
// built (bit order: -x, +x, -y, +y, -z, +z).
enum BoxSide : unsigned { BoxNegX = 1, BoxPosX = 2, BoxNegY = 4, BoxPosY = 8, BoxNegZ = 16, BoxPosZ = 32, BoxAll = 63 };
void addBox(Mesh& mesh, const glm::vec3& min, const glm::vec3& max, const UvFn& uv, unsigned sides = BoxAll);

// A rectangle of texture space; at(s, t) maps [0, 1]^2 onto it. A rectangle wider
// than 1 makes the texture repeat across a part.
struct UvRect {
    glm::vec2 min;
    glm::vec2 max;
    glm::vec2 at(float s, float t) const { return min + (max - min) * glm::vec2(s, t); }
};

// A surface of revolution about the y axis. Each profile point is a radius, a height
// and a fraction along the profile; the fraction and the angle round the axis pick the
// texture coordinate inside `rect`.
struct ProfilePoint {
    float radius;
    float y;
    float v;
};
void addLathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments, const UvRect& rect);
// The same with a crease at every profile point (rims, flanges, lids).
void addLatheFlat(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments, const UvRect& rect);

// A disc at height y facing up (or down when `down`), centred on the y axis; its uvs map
// the disc into the given rectangle of the texture.
void addDisc(Mesh& mesh, float y, float radius, int segments, bool down, const UvRect& rect);

// An ellipsoid; s runs round the y axis, t from the bottom pole to the top one.
void addEllipsoid(Mesh& mesh, const glm::vec3& centre, const glm::vec3& radii, int columns, int rows,
                  const UvRect& rect);

// A round tube along a path, its radius given per path point, open at both ends.
void addSweep(Mesh& mesh, const std::vector<glm::vec3>& path, const std::vector<float>& radii, int segments,
              const UvRect& rect);

// The rotation that turns the +y axis onto `direction` (used to point lathed parts).
glm::mat4 turnYTo(const glm::vec3& direction);

}  // namespace assetgen
