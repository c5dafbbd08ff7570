// The first pictures of a new game: the title over the lit tunnel, then the
// tunnel with the cat, not an empty screen. The pictures are left in the
// build folder; the README's copies in docs/screens/ are refreshed from them
// by hand.
#include "app/camera.h"
#include "app/entry.h"
#include "app/game_state.h"
#include "render/frame_renderer.h"
#include "scene/frustum.h"
#include "support/game_fixture.h"
#include "support/screen_capture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct PixelStatistics {
    double notClearColour = 0.0;  // share of pixels that differ from the clear colour
    double meanBrightness = 0.0;  // 0..255
    double warmShare = 0.0;       // share of clearly lit, coloured pixels
};

PixelStatistics measure(const std::vector<std::uint8_t>& rgb, int firstRow, int lastRow, int width)
{
    PixelStatistics statistics;
    long count = 0;
    for (int row = firstRow; row < lastRow; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::uint8_t* pixel = &rgb[static_cast<std::size_t>((row * width + column) * 3)];
            const int r = pixel[0];
            const int g = pixel[1];
            const int b = pixel[2];
            if (std::abs(r - 26) + std::abs(g - 26) + std::abs(b - 26) > 6) {
                statistics.notClearColour += 1.0;
            }
            statistics.meanBrightness += (r + g + b) / 3.0;
            if (r > 60 && r > b + 8) {
                statistics.warmShare += 1.0;
            }
            ++count;
        }
    }
    statistics.notClearColour /= static_cast<double>(count);
    statistics.meanBrightness /= static_cast<double>(count);
    statistics.warmShare /= static_cast<double>(count);
    return statistics;
}

// Draws the current state again, as the main loop would, and keeps the picture.
std::vector<std::uint8_t> redrawAndSave(const char* path)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    uploadViewProjection();
    updateFrustum();
    renderFrame();
    glFinish();

    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(windowWidth * windowHeight * 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, windowWidth, windowHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    saveWindowPng(path, windowWidth, windowHeight);
    return rgb;
}

class FirstFrame : public GameTest {};

TEST_F(FirstFrame, TheTitleStandsOverTheLitTunnel)
{
    step();
    const std::vector<std::uint8_t> rgb = redrawAndSave(MARROWGATE_RUNTIME_DIR "/../title.png");
    const PixelStatistics whole = measure(rgb, 0, windowHeight, windowWidth);
    // Only the far end of the tunnel fades into the clear colour.
    EXPECT_GT(whole.notClearColour, 0.85) << "most of the screen should be tunnel";
    EXPECT_GT(whole.meanBrightness, 15.0) << "the lamps should light the tunnel";
}

TEST_F(FirstFrame, ShowsTheLitTunnelWithTheCat)
{
    // Two frames: the second has the lights of the first, and with them the shadow.
    startGame();
    step();
    const std::vector<std::uint8_t> rgb = redrawAndSave(MARROWGATE_RUNTIME_DIR "/../first_frame.png");

    const PixelStatistics whole = measure(rgb, 0, windowHeight, windowWidth);
    // Only the far end of the tunnel fades into the clear colour.
    EXPECT_GT(whole.notClearColour, 0.85) << "most of the screen should be tunnel";
    EXPECT_GT(whole.meanBrightness, 15.0) << "the lamps should light the tunnel";
    EXPECT_GT(whole.warmShare, 0.01) << "brick and lamp light are warm";

    // The cat stands in the middle of the lower half, darker than the floor around it.
    const int cx = windowWidth / 2;
    const int cy = windowHeight / 4;
    const std::uint8_t* centre = &rgb[static_cast<std::size_t>((cy * windowWidth + cx) * 3)];
    const std::uint8_t* beside = &rgb[static_cast<std::size_t>((cy * windowWidth + cx - 250) * 3)];
    EXPECT_LT(centre[0] + centre[1] + centre[2], beside[0] + beside[1] + beside[2]) << "no cat in the middle";
}

}  // namespace
