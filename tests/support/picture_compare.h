#pragma once
// How far one picture is from another, as a player would judge it: how many
// pixels moved visibly, not how much noise there is in the last bit.

#include "support/window_png.h"

struct PictureDifference {
    long pixels = 0;     // all pixels compared
    long pixelsOff = 0;  // pixels with a channel further off than the tolerance
    int largest = 0;     // largest channel difference anywhere, 0..255

    double shareOff() const { return pixels == 0 ? 0.0 : static_cast<double>(pixelsOff) / static_cast<double>(pixels); }
};

// Pictures of different sizes differ in every pixel.
PictureDifference comparePictures(const Picture& actual, const Picture& reference, int channelTolerance);

// The reference dimmed to grey, with every pixel beyond the tolerance in red:
// where to look when a comparison fails.
Picture differencePicture(const Picture& actual, const Picture& reference, int channelTolerance);
