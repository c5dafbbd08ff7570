#pragma once

#include "image.h"

#include <vector>

// The desktop icon: the cat's head in its red cap, on a transparent ground.
namespace assetgen {

// The square sizes a desktop looks for in the hicolor theme, from menu entries
// to the application grid.
inline const std::vector<int> iconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

TranslucentImage paintIcon(int size);

}  // namespace assetgen
