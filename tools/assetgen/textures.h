#pragma once

#include "image.h"

#include <string>

// Every picture the game opens. All are drawn from noise, shapes and text; the
// ones that repeat across a surface wrap round seamlessly.
namespace assetgen {

Image paintBrickWall();
Image paintCobbles();
Image paintDirtyWater();
Image paintBrushedMetal();
Image paintRustyMetal();
Image paintBarrelStaves();
Image paintLamp();
Image paintBasketball();
Image paintBlackFur();
Image paintCapCloth();
Image paintTitleSign(const std::string& fontPath);
Image paintExitSign(const std::string& fontPath);

}  // namespace assetgen
