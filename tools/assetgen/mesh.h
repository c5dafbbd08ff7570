#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

// A triangle or a quad; quads keep the OBJ files short and are split by the importer.
struct Face {
    std::array<std::uint32_t, 4> corners{};
    int count = 3;
};

// One model: a single object in the file, since the game reads only the first mesh.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<Face> faces;

    std::uint32_t add(const Vertex& vertex);
    // Corners are reordered if needed so that the face winds counter-clockwise
    // seen from the side its vertex normals point to.
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    void append(const Mesh& other);
    std::size_t triangleCount() const;
};

// A parametric surface sampled on a (columns x rows) grid of quads, s and t in [0, 1].
// Quads that collapse to a triangle (at the poles of a sphere) are written as triangles.
using SurfaceFn = std::function<Vertex(float s, float t)>;
void addSurface(Mesh& mesh, int columns, int rows, const SurfaceFn& surface);

// Moves and turns a finished part; normals follow the rotation.
void transform(Mesh& mesh, const glm::mat4& matrix);

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};
Bounds bounds(const Mesh& mesh);

}  // namespace assetgen
