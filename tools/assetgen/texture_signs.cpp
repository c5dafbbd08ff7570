#include "noise.h"
#include "paint.h"
#include "text.h"
#include "textures.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

using namespace paint;

// Renders the line at the largest capital height that fits the given box.
TextMask fitText(const std::string& fontPath, const std::string& text, int maxWidth, int capHeight) {
    TextMask mask = renderText(fontPath, text, capHeight, 6);
    if (mask.width > maxWidth && mask.width > 0) {
        const int fitted = capHeight * maxWidth / mask.width;
        mask = renderText(fontPath, text, fitted, 6);
    }
    return mask;
}

// An enamel sign: a dark steel edge, the enamel field, a thin inner border line,
// chips of rust near the edge, and the lettering with a soft shadow.
struct SignStyle {
    glm::vec3 enamel;
    glm::vec3 ink;
    int edge;       // pixels of steel edge
    int lineInset;  // pixels from the outside to the border line
    int lineWidth;
    std::uint32_t seed;
};

void paintEnamel(Image& image, const SignStyle& style) {
    const glm::vec2 size(static_cast<float>(image.width()), static_cast<float>(image.height()));
    image.fill([&](const glm::vec2& uv) {
        const glm::vec2 pixel = uv * size;
        const float fromEdge = std::min(std::min(pixel.x, size.x - pixel.x), std::min(pixel.y, size.y - pixel.y));
        if (fromEdge < static_cast<float>(style.edge)) {
            return rgb(46, 44, 42) * (0.8f + 0.3f * valueNoise(uv, 64, 16, style.seed));
        }
        glm::vec3 colour = style.enamel * (0.9f + 0.15f * fbm(uv, 8, 2, 4, style.seed + 1u));
        const float border = std::abs(fromEdge - static_cast<float>(style.lineInset));
        colour = glm::mix(colour, style.ink, line(border, static_cast<float>(style.lineWidth) * 0.5f, 1.0f));
        const float wear = fbm(uv, 16, 4, 4, style.seed + 2u) - fromEdge / (size.y * 0.5f);
        const float chip = glm::smoothstep(0.5f, 0.53f, wear);
        return glm::mix(colour, rgb(120, 64, 30) * (0.7f + 0.5f * valueNoise(uv, 128, 32, style.seed + 3u)), chip);
    });
}

void paintLettering(Image& image, const TextMask& text, const glm::vec3& ink, int shadowOffset) {
    const int cx = image.width() / 2;
    const int cy = image.height() / 2;
    paintMask(image, dilate(text, 2), cx + shadowOffset, cy - shadowOffset, rgb(10, 10, 14) * 0.5f);
    paintMask(image, text, cx, cy, ink);
}

}  // namespace

// The title board: MARROWGATE in white on blue enamel, readable from far down the tunnel.
Image paintTitleSign(const std::string& fontPath) {
    Image image(1024, 256);
    const SignStyle style{rgb(22, 52, 132), rgb(246, 244, 236), 12, 26, 6, 111u};
    paintEnamel(image, style);
    paintLettering(image, fitText(fontPath, "MARROWGATE", 900, 140), style.ink, 5);
    return image;
}

// The exit sign: white EXIT on green, as exit signs are.
Image paintExitSign(const std::string& fontPath) {
    Image image(512, 256);
    const SignStyle style{rgb(16, 140, 62), rgb(250, 250, 244), 8, 20, 5, 121u};
    paintEnamel(image, style);
    paintLettering(image, fitText(fontPath, "EXIT", 400, 130), style.ink, 4);
    return image;
}

}  // namespace assetgen
