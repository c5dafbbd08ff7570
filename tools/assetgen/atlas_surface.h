#pragma once

#include "mesh.h"
#include "shapes.h"

#include <vector>

// Surfaces textured from one repeat of a picture that shares its texture with
// other pictures (an atlas): the texture cannot repeat across them by itself,
// so they are cut at every edge of a repeat and each piece is mapped into the
// repeat's rectangle.
namespace assetgen {

// Lines across a surface parameter running from `from` to `to`, while its
// texture coordinate runs linearly from `uvFrom` to `uvTo`: both ends, each
// place where the coordinate crosses a whole number (an edge of a repeat),
// and enough lines between that no step is longer than `maxStep`.
std::vector<float> repeatLines(float from, float to, float uvFrom, float uvTo, float maxStep);

// The lines of both lists, in ascending order, each once.
std::vector<float> mergeLines(std::vector<float> lines, const std::vector<float>& more);

// The surface cut along the given lines of its two parameters into quads with
// corners of their own. The surface's uv runs on across repeats; each quad
// takes the part of the repeat it lies in, mapped into `rect`. The lines must
// include every edge of a repeat, so that no quad spans two.
void addAtlasSurface(Mesh& mesh, const std::vector<float>& sLines, const std::vector<float>& tLines,
                     const SurfaceFn& surface, const UvRect& rect);

}  // namespace assetgen
