#pragma once

#include "mesh.h"

// Every model the game opens, each built in section-local coordinates
// (or, for the player, the ball and the cap, around their own origin).
namespace assetgen {

Mesh buildFloor();
Mesh buildGapFloor();
Mesh buildWater();
Mesh buildTube();

Mesh buildBarrel(float x);

Mesh buildMiddlePipe();
Mesh buildPipeGroup();
Mesh buildCeilingPipe();
Mesh buildDoubleCeilingPipe();

Mesh buildWallLamp();
Mesh buildSpotlight(float side);  // -1 left wall, +1 right wall

Mesh buildTitleShield();
// The tunnel behind the course's start, in the gate section's coordinates:
// the camera stands there at the start and looks over it.
Mesh buildEntrance();
Mesh buildExit();
Mesh buildExitShield();

Mesh buildBasketball();
Mesh buildCat();
Mesh buildCap();

}  // namespace assetgen
