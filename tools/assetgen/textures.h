#pragma once

#include "image.h"

#include <string>

// Every picture the game opens. All are drawn from noise, shapes and text; the
// ones that repeat across a surface wrap round seamlessly.
namespace assetgen {

Image paintBrickWall();
Image paintCobbles();
// One repeat of the wall's and the floor's pictures, uv in [0, 1).
glm::vec3 brickWallColour(const glm::vec2& uv);
glm::vec3 cobbleColour(const glm::vec2& uv);
Image paintDirtyWater();
Image paintBrushedMetal();
Image paintRustyMetal();
Image paintBarrelStaves();
Image paintLamp();
Image paintBasketball();
Image paintBlackFur();
Image paintCapCloth();
// The title board's picture together with the entrance's brick and cobbles,
// laid out as the atlas in layout.h says.
Image paintTitleSign(const std::string& fontPath);
Image paintExitSign(const std::string& fontPath);

}  // namespace assetgen
