#pragma once

#include "image.h"

#include <string>
#include <vector>

namespace assetgen {

// A line of text rasterised to coverage values; row 0 is the top row.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<float> coverage;
    float at(int x, int y) const;
};

// Renders one line with FreeType at the given pixel height of capitals, padded by `margin`
// pixels on every side. An empty mask (with a message printed) means the font failed.
TextMask renderText(const std::string& fontPath, const std::string& text, int capHeight, int margin);

// Grows the letters by `radius` pixels, for outlines and shadows.
TextMask dilate(const TextMask& mask, int radius);

// Paints the mask into the picture with its centre at (cx, cy) (picture coordinates, y up).
void paintMask(Image& image, const TextMask& mask, int cx, int cy, const glm::vec3& colour);

}  // namespace assetgen
