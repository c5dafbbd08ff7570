#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// An RGB picture with colours in [0, 1]. Row 0 is the BOTTOM row, as the game
// uploads it, so pixel (x, y) shows at texture coordinate ((x + 0.5) / w, (y + 0.5) / h).
class Image {
public:
    Image(int width, int height, const glm::vec3& fill = glm::vec3(0.0f));

    int width() const { return width_; }
    int height() const { return height_; }
    // Coordinates wrap round, like the game's GL_REPEAT sampling.
    glm::vec3& at(int x, int y);
    const glm::vec3& at(int x, int y) const;

    // Sets every pixel from its texture coordinate.
    void fill(const std::function<glm::vec3(const glm::vec2& uv)>& shade);
    // Mixes `colour` into a pixel with the given coverage.
    void blend(int x, int y, const glm::vec3& colour, float coverage);

private:
    int width_;
    int height_;
    std::vector<glm::vec3> pixels_;
};

// A picture with a coverage in [0, 1] per pixel, laid out like the picture's own
// pixels (row 0 at the bottom), for pictures shown over any background.
struct TranslucentImage {
    Image colour;
    std::vector<float> alpha;
};

// All return false, after printing why, when the file cannot be written.
bool saveJpeg(const Image& image, const std::string& path);
bool savePng(const Image& image, const std::string& path);
bool savePng(const TranslucentImage& image, const std::string& path);

}  // namespace assetgen
