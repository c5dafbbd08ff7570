/*
 * Shrinks a picture step by step with a box filter until one pixel is left, and returns the
 * smaller levels without the picture itself. Each finished level is the source of the next: 8 x 2
 * gives 4 x 1, 2 x 1 and 1 x 1.
 */
#include "render/mipmap_chain.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <utility>

namespace {

constexpr std::size_t bytesPerPixel = 4;

MipLevel halve(unsigned int aboveWidth, unsigned int aboveHeight, const std::uint8_t* above)
{
    MipLevel level;
    level.width = std::max(1u, aboveWidth / 2);
    level.height = std::max(1u, aboveHeight / 2);
    level.pixels.resize(bytesPerPixel * level.width * level.height);

    // Which rows and columns of the level above a pixel covers: two, or one
    // where that level is a single pixel wide or high.
    const auto span = [](unsigned int at, unsigned int aboveSize) {
        // The clamp matters when the level above has size 1: both ends become 0, so its only row
        // or column is counted once.
        const unsigned int first = std::min(2 * at, aboveSize - 1);
        const unsigned int last = std::min(2 * at + 1, aboveSize - 1);
        return std::pair<unsigned int, unsigned int>{first, last};
    };
    for (unsigned int y = 0; y < level.height; ++y) {
        const auto [y0, y1] = span(y, aboveHeight);
        for (unsigned int x = 0; x < level.width; ++x) {
            const auto [x0, x1] = span(x, aboveWidth);
            const unsigned int rows = y1 - y0 + 1;
            const unsigned int columns = x1 - x0 + 1;
            const unsigned int count = rows * columns;
            for (std::size_t channel = 0; channel < bytesPerPixel; ++channel) {
                unsigned int sum = 0;
                for (unsigned int sy = y0; sy <= y1; ++sy) {
                    for (unsigned int sx = x0; sx <= x1; ++sx) {
                        sum += above[bytesPerPixel * (static_cast<std::size_t>(sy) * aboveWidth + sx) + channel];
                    }
                }
                // Adding half the count rounds to the nearest value, halves upwards: a sum of 10
                // over 4 pixels gives 12 / 4 = 3. Four times 255 still gives 255, so the cast
                // loses nothing.
                level.pixels[bytesPerPixel * (static_cast<std::size_t>(y) * level.width + x) + channel] =
                    static_cast<std::uint8_t>((sum + count / 2) / count);
            }
        }
    }
    return level;
}

}  // namespace

std::vector<MipLevel> buildMipChain(unsigned int width, unsigned int height, const std::vector<std::uint8_t>& pixels)
{
    assert(pixels.size() == bytesPerPixel * width * height && "buildMipChain: the pixels do not fill the picture");
    std::vector<MipLevel> chain;
    // Must come before the loop: with a side of 0, aboveSize - 1 in halve would wrap around.
    if (width == 0 || height == 0) {
        return chain;
    }
    const std::uint8_t* above = pixels.data();
    while (width > 1 || height > 1) {
        chain.push_back(halve(width, height, above));
        width = chain.back().width;
        height = chain.back().height;
        // Taken after the push_back and read by halve before the next one, so growth of the chain
        // cannot leave it dangling.
        above = chain.back().pixels.data();
    }
    return chain;
}
