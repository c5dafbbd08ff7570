/*
 * Builds the basic solids by handing addSurface a function that turns surface parameters (s, t)
 * into a vertex with position, normal and uv. Boxes are put together from planes, and creased
 * lathes from smooth lathes of two points each. Lathes and sweeps also use t to look up a profile
 * or path point, so their row count is tied to the number of points.
 */
#include "shapes.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace assetgen {

namespace {

constexpr float twoPi = glm::two_pi<float>();

// Angle 0 points along +z and a quarter turn along +x.
glm::vec3 onRing(float radius, float y, float angle) {
    return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

// Outward normal of a profile whose tangent in the (radius, y) plane is (dr, dy).
glm::vec3 profileNormal(float dr, float dy, float angle) {
    // The tangent turned by a quarter: a profile going straight up, (0, 1), gives (1, 0), away
    // from the axis. One that runs downwards gets normals towards the axis, so the order of the
    // points decides which way the part faces.
    const glm::vec2 flat = glm::normalize(glm::vec2(dy, -dr));
    return glm::normalize(glm::vec3(flat.x * std::sin(angle), flat.y, flat.x * std::cos(angle)));
}

// Takes the slope between the two neighbours, which smooths the shading across a point; at either
// end it uses the one adjoining segment. Those points must differ, or the normal has no direction.
glm::vec2 profileTangent(const std::vector<ProfilePoint>& profile, std::size_t i) {
    const std::size_t before = i == 0 ? 0 : i - 1;
    const std::size_t after = i + 1 < profile.size() ? i + 1 : i;
    return {profile[after].radius - profile[before].radius, profile[after].y - profile[before].y};
}

}  // namespace

void addPlane(Mesh& mesh, const glm::vec3& corner, const glm::vec3& edgeU, const glm::vec3& edgeV, int columns,
              int rows, const UvFn& uv) {
    // Edges along +x and +y face +z; swapping them turns the plane round. Parallel or zero edges
    // leave no normal.
    const glm::vec3 normal = glm::normalize(glm::cross(edgeU, edgeV));
    addSurface(mesh, columns, rows, [&](float s, float t) {
        Vertex vertex;
        vertex.position = corner + edgeU * s + edgeV * t;
        vertex.normal = normal;
        vertex.uv = uv(vertex.position, s, t);
        return vertex;
    });
}

// Each side starts at the corner from which its two edges have an outward cross product: for +x,
// cross(-dz, dy) points to +x. The four upright sides use dy as their second edge, so t runs
// upwards on them. max must exceed min on each axis.
void addBox(Mesh& mesh, const glm::vec3& min, const glm::vec3& max, const UvFn& uv, unsigned sides) {
    const glm::vec3 size = max - min;
    const glm::vec3 dx(size.x, 0.0f, 0.0f);
    const glm::vec3 dy(0.0f, size.y, 0.0f);
    const glm::vec3 dz(0.0f, 0.0f, size.z);
    if (sides & BoxNegX) addPlane(mesh, min, dz, dy, 1, 1, uv);
    if (sides & BoxPosX) addPlane(mesh, min + dx + dz, -dz, dy, 1, 1, uv);
    if (sides & BoxNegY) addPlane(mesh, min, dx, dz, 1, 1, uv);
    if (sides & BoxPosY) addPlane(mesh, min + dy + dz, dx, -dz, 1, 1, uv);
    if (sides & BoxNegZ) addPlane(mesh, min + dx, -dx, dy, 1, 1, uv);
    if (sides & BoxPosZ) addPlane(mesh, min + dz, dx, dy, 1, 1, uv);
}

void addLathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments, const UvRect& rect) {
    const int rows = static_cast<int>(profile.size()) - 1;
    addSurface(mesh, segments, rows, [&](float s, float t) {
        // Rounding recovers the point's index from t, where truncation could fall one short after
        // float error. Five points make 4 rows, so t = 0.5 picks point 2.
        const auto i = static_cast<std::size_t>(std::lround(t * static_cast<float>(rows)));
        const float angle = s * twoPi;
        const glm::vec2 tangent = profileTangent(profile, i);
        Vertex vertex;
        vertex.position = onRing(profile[i].radius, profile[i].y, angle);
        vertex.normal = profileNormal(tangent.x, tangent.y, angle);
        vertex.uv = rect.at(s, profile[i].v);
        return vertex;
    });
}

void addLatheFlat(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments, const UvRect& rect) {
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        // A two-point profile has the same tangent at both ends, so each band is shaded by its own
        // slope. Inner points are built twice with different normals, which makes the crease,
        // while their v values keep the texture continuous.
        addLathe(mesh, {profile[i], profile[i + 1]}, segments, rect);
    }
}

void addDisc(Mesh& mesh, float y, float radius, int segments, bool down, const UvRect& rect) {
    addSurface(mesh, segments, 1, [&](float s, float t) {
        const float angle = s * twoPi;
        Vertex vertex;
        vertex.position = onRing(radius * t, y, angle);
        vertex.normal = {0.0f, down ? -1.0f : 1.0f, 0.0f};
        // Projects the disc flat onto the rectangle: the centre lands in its middle and angle 0 on
        // the rim at the middle of its top edge.
        vertex.uv = rect.at(0.5f + 0.5f * t * std::sin(angle), 0.5f + 0.5f * t * std::cos(angle));
        return vertex;
    });
}

void addEllipsoid(Mesh& mesh, const glm::vec3& centre, const glm::vec3& radii, int columns, int rows,
                  const UvRect& rect) {
    addSurface(mesh, columns, rows, [&](float s, float t) {
        const float angle = s * twoPi;
        const float latitude = (t - 0.5f) * glm::pi<float>();
        const glm::vec3 unit(std::cos(latitude) * std::sin(angle), std::sin(latitude),
                             std::cos(latitude) * std::cos(angle));
        Vertex vertex;
        vertex.position = centre + unit * radii;
        // Dividing by the radii gives the true normal of a stretched sphere. With radii (2, 1, 1),
        // the point at unit (0.71, 0.71, 0) has a normal along (0.35, 0.71, 0), steeper than the
        // line from the centre. No radius may be zero.
        vertex.normal = glm::normalize(unit / radii);
        vertex.uv = rect.at(s, t);
        return vertex;
    });
}

void addSweep(Mesh& mesh, const std::vector<glm::vec3>& path, const std::vector<float>& radii, int segments,
              const UvRect& rect) {
    // Frames carried along the path without twisting.
    std::vector<glm::vec3> sides(path.size());
    std::vector<glm::vec3> ups(path.size());
    // Forward is the direction between the neighbouring points, one-sided at the ends. The path
    // needs at least two points, and the two that are compared must not coincide.
    for (std::size_t i = 0; i < path.size(); ++i) {
        const glm::vec3 forward =
            glm::normalize(path[std::min(i + 1, path.size() - 1)] - path[i == 0 ? 0 : i - 1]);
        glm::vec3 side;
        if (i == 0) {
            // The helper must not be parallel to forward, so a steep start uses the x axis instead
            // of y.
            const glm::vec3 helper = std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
            side = glm::normalize(glm::cross(forward, helper));
        } else {
            // Removing the part of the previous side that lies along the new direction bends the
            // frame with the path and adds no spin. It fails if the path turns so sharply that
            // forward lines up with the old side.
            side = glm::normalize(sides[i - 1] - forward * glm::dot(sides[i - 1], forward));
        }
        sides[i] = side;
        ups[i] = glm::cross(side, forward);
    }
    const int rows = static_cast<int>(path.size()) - 1;
    addSurface(mesh, segments, rows, [&](float s, float t) {
        const auto i = static_cast<std::size_t>(std::lround(t * static_cast<float>(rows)));
        const float angle = s * twoPi;
        const glm::vec3 out = sides[i] * std::cos(angle) + ups[i] * std::sin(angle);
        Vertex vertex;
        // Indexes radii with the path's index, so there must be one radius per path point.
        vertex.position = path[i] + out * radii[i];
        vertex.normal = out;
        vertex.uv = rect.at(s, t);
        return vertex;
    });
}

glm::mat4 turnYTo(const glm::vec3& direction) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 target = glm::normalize(direction);
    const glm::vec3 axis = glm::cross(up, target);
    const float sine = glm::length(axis);
    const float cosine = glm::dot(up, target);
    // With parallel vectors the cross product vanishes and gives no axis to divide by. The same
    // direction needs no turn; the opposite one takes a half turn about x.
    if (sine < 1e-6f) {
        return cosine > 0.0f ? glm::mat4(1.0f) : glm::rotate(glm::mat4(1.0f), glm::pi<float>(), glm::vec3(1, 0, 0));
    }
    // For direction +x the axis is -z, with sine 1 and cosine 0, so the turn is 90 degrees.
    return glm::rotate(glm::mat4(1.0f), std::atan2(sine, cosine), axis / sine);
}

}  // namespace assetgen
