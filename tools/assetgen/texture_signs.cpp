#include "layout.h"
#include "noise.h"
#include "paint.h"
#include "text.h"
#include "textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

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

// Copies a picture into the sheet with its lower left corner at (left, bottom).
void place(Image& sheet, const Image& picture, int left, int bottom) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            sheet.at(left + x, bottom + y) = picture.at(x, y);
        }
    }
}

// One repeat of a picture into `rect` of the sheet, and round it a margin in
// which the picture runs on as it would when repeated.
void placeRepeat(Image& sheet, const UvRect& rect, const std::function<glm::vec3(const glm::vec2&)>& shade) {
    const glm::vec2 size(static_cast<float>(sheet.width()), static_cast<float>(sheet.height()));
    const glm::ivec2 low(glm::round(rect.min * size));
    const glm::ivec2 high(glm::round(rect.max * size));
    const glm::vec2 extent(high - low);
    const int margin = atlas::titleTileMargin;
    for (int y = low.y - margin; y < high.y + margin; ++y) {
        for (int x = low.x - margin; x < high.x + margin; ++x) {
            const glm::vec2 within = (glm::vec2(x - low.x, y - low.y) + 0.5f) / extent;
            sheet.at(x, y) = shade({fract(within.x), fract(within.y)});
        }
    }
}

}  // namespace

// The title board, MARROWGATE in white on blue enamel, readable from far down
// the tunnel; and the entrance's walls and floor beside it.
Image paintTitleSign(const std::string& fontPath) {
    Image board(atlas::titleAtlasWidth, atlas::titleAtlasHeight / 2);
    const SignStyle style{rgb(22, 52, 132), rgb(246, 244, 236), 12, 26, 6, 111u};
    paintEnamel(board, style);
    paintLettering(board, fitText(fontPath, "MARROWGATE", 900, 140), style.ink, 5);

    Image sheet(atlas::titleAtlasWidth, atlas::titleAtlasHeight, rgb(40, 38, 34));
    place(sheet, board, 0, atlas::titleAtlasHeight - board.height());
    placeRepeat(sheet, atlas::titleBricks, brickWallColour);
    placeRepeat(sheet, atlas::titleCobbles, cobbleColour);
    return sheet;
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
