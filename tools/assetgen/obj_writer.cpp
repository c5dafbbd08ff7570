/*
 * Turns a mesh into Wavefront OBJ text and saves it. The whole text is put together in memory,
 * vertex lists first and faces after them, and then goes to the file in one write. Faces refer to
 * vertices by their place in the lists, so both must follow the order of the mesh's vertex array.
 */
#include "obj_writer.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace assetgen {

namespace {

// Four decimals, and never "-0.0000": tiny negatives would make two runs of a
// build that differ only in rounding noise look different.
std::string number(float value) {
    double rounded = std::round(static_cast<double>(value) * 10000.0) / 10000.0;
    // Negative zero compares equal to zero, so this assignment swaps -0.0 for +0.0: -0.00001
    // prints as "0.0000".
    if (rounded == 0.0) {
        rounded = 0.0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", rounded);
    return text;
}

// Each list has one entry per vertex in the same order, which lets a single index stand for
// position, uv and normal.
void writeVertexLists(std::ostream& out, const Mesh& mesh) {
    for (const Vertex& vertex : mesh.vertices) {
        out << "v " << number(vertex.position.x) << ' ' << number(vertex.position.y) << ' '
            << number(vertex.position.z) << '\n';
    }
    for (const Vertex& vertex : mesh.vertices) {
        out << "vt " << number(vertex.uv.x) << ' ' << number(vertex.uv.y) << '\n';
    }
    for (const Vertex& vertex : mesh.vertices) {
        out << "vn " << number(vertex.normal.x) << ' ' << number(vertex.normal.y) << ' '
            << number(vertex.normal.z) << '\n';
    }
}

void writeFaces(std::ostream& out, const Mesh& mesh) {
    for (const Face& face : mesh.faces) {
        out << 'f';
        for (int i = 0; i < face.count; ++i) {
            // OBJ counts from 1, so corner 0 is written as "1/1/1".
            const std::uint32_t index = face.corners[i] + 1;
            out << ' ' << index << '/' << index << '/' << index;
        }
        out << '\n';
    }
}

}  // namespace

bool writeObj(const Mesh& mesh, const std::string& path, const std::string& comment) {
    std::ostringstream text;
    // The comment must be a single line, because '#' covers just the line it starts.
    text << "# " << comment << '\n';
    text << "# " << mesh.vertices.size() << " vertices, " << mesh.triangleCount() << " triangles\n";
    writeVertexLists(text, mesh);
    writeFaces(text, mesh);

    // Binary mode keeps '\n' from being translated on Windows, so the bytes match across
    // platforms. A failed open also makes the insertion fail, so the one test below catches both.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text.str();
    if (!file) {
        std::cerr << "assetgen: cannot write " << path << '\n';
        return false;
    }
    return true;
}

}  // namespace assetgen
