#pragma once
// Pictures of what the benchmark's run showed, to look at after a change to
// the shaders or the draw order.

#include <string>

// Writes the frame just presented as a PNG.
void saveLastFrame(const std::string& path, int width, int height);
