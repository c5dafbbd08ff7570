#include "render/mipmap_chain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Size = std::pair<unsigned int, unsigned int>;

struct ChainCase {
    Size picture;
    std::vector<Size> levels;
};

// A picture whose every byte is its own index, so that nothing lines up by chance.
std::vector<std::uint8_t> countingPixels(unsigned int width, unsigned int height)
{
    std::vector<std::uint8_t> pixels(4u * width * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>(i);
    }
    return pixels;
}

}  // namespace

TEST(MipChain, HalvesEachSideDownToOnePixel)
{
    const std::vector<ChainCase> cases = {
        {{1, 1}, {}},
        {{4, 4}, {{2, 2}, {1, 1}}},
        {{8, 2}, {{4, 1}, {2, 1}, {1, 1}}},
        {{1, 4}, {{1, 2}, {1, 1}}},
        {{5, 3}, {{2, 1}, {1, 1}}},
    };
    for (const ChainCase& c : cases) {
        const auto [width, height] = c.picture;
        const std::vector<MipLevel> chain = buildMipChain(width, height, countingPixels(width, height));
        ASSERT_EQ(chain.size(), c.levels.size()) << width << " x " << height;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(Size(chain[i].width, chain[i].height), c.levels[i]) << width << " x " << height << ", level " << i + 1;
            EXPECT_EQ(chain[i].pixels.size(), 4u * chain[i].width * chain[i].height);
        }
    }
}

TEST(MipChain, EachPixelIsTheRoundedMeanOfItsBlockPerChannel)
{
    // 4 x 2 pixels, rows packed: the left block averages to 10, 21 (rounded
    // up from 20.5), 0, 255 and the right block only in its first channel.
    const std::vector<std::uint8_t> pixels = {
        0,  20, 0, 255, 20, 21, 0, 255, 100, 0, 0, 0, 102, 0, 0, 0,
        10, 20, 0, 255, 10, 21, 0, 255, 100, 0, 0, 0, 101, 0, 0, 0,
    };
    const std::vector<MipLevel> chain = buildMipChain(4, 2, pixels);
    ASSERT_EQ(chain.size(), 2u);
    const std::vector<std::uint8_t> level1 = {10, 21, 0, 255, 101, 0, 0, 0};
    EXPECT_EQ(chain[0].pixels, level1);
    // The last level averages the two pixels of the level above it.
    const std::vector<std::uint8_t> level2 = {56, 11, 0, 128};
    EXPECT_EQ(chain[1].pixels, level2);
}
