#pragma once

#include "mesh.h"

#include <vector>

// Points of the tunnel's lining, shared by the tube of every section, the
// exit's chamber and the entrance that the title model carries. Positions are
// section-local; texture coordinates run on in repeats of layout::textureRepeat
// from z = 0, so pieces that meet line up. A section is four repeats long, so
// the same holds between sections.
namespace assetgen::tunnel {

// The wall at x = side * halfWidth (side -1 left, +1 right), facing into the
// tunnel; below the floor (y < 0) it leans back out of the way.
Vertex wallPoint(float side, float y, float z);

// Arc length along the vault from its crown to where it springs from a wall.
float vaultHalfArc();

// The vault, `arc` units along it from the crown (negative toward the left
// wall). Its inside faces down; its outside (the upper face of its thickness,
// which a camera rising through it sees) faces up. The bricks climb from each
// wall and meet at the crown.
Vertex vaultPoint(float arc, float z, bool outside);

// A level floor at height y, facing up.
Vertex floorPoint(float x, float y, float z);

// A surface sampled by addSurface along given lines: addSurface hands over
// exactly i / gaps(lines) for line i.
int gaps(const std::vector<float>& lines);
float lineAt(const std::vector<float>& lines, float parameter);

// Where the grid lines of the tube run at a section's ends: a piece that
// meets the tube there has corners on the same lines, or the picture shows
// hairline cracks along the seam.
const std::vector<float>& wallHeights();
std::vector<float> vaultArcs();
std::vector<float> floorStripEdges();  // the floor's strips are one unit wide

}  // namespace assetgen::tunnel
