#pragma once

#include "mesh.h"

#include <string>

namespace assetgen {

// Writes the mesh as one Wavefront OBJ object with positions, uvs and normals.
// Numbers are printed with fixed precision so that every run writes the same bytes.
// Returns false (after printing why) when the file cannot be written.
bool writeObj(const Mesh& mesh, const std::string& path, const std::string& comment);

}  // namespace assetgen
