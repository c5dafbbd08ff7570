/*
 * Compares two pictures pixel by pixel, as counts and as a picture to look at. Both functions
 * judge a pixel by its worst colour channel, so with the same tolerance the red pixels of one are
 * those the other counts.
 */
#include "support/picture_compare.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool sameSize(const Picture& a, const Picture& b) { return a.width == b.width && a.height == b.height; }

// The bytes widen to int before the subtraction, so 10 against 250 gives 240 and doesn't wrap.
int channelDifference(const std::uint8_t* a, const std::uint8_t* b)
{
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

}  // namespace

PictureDifference comparePictures(const Picture& actual, const Picture& reference, int channelTolerance)
{
    PictureDifference difference;
    difference.pixels = static_cast<long>(reference.width) * reference.height;
    if (!sameSize(actual, reference)) {
        // Pictures of different sizes count as wholly different, and returning here avoids asking
        // either for a pixel it lacks.
        difference.pixelsOff = difference.pixels;
        difference.largest = 255;
        return difference;
    }
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            const int channel = channelDifference(actual.pixel(x, y), reference.pixel(x, y));
            difference.largest = std::max(difference.largest, channel);
            // A difference equal to the tolerance passes: with tolerance 2, channels off by 2, 0
            // and 1 don't count, yet largest still becomes 2.
            if (channel > channelTolerance) {
                ++difference.pixelsOff;
            }
        }
    }
    return difference;
}

Picture differencePicture(const Picture& actual, const Picture& reference, int channelTolerance)
{
    Picture shown = reference;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            std::uint8_t* pixel = shown.pixel(x, y);
            const bool off = !sameSize(actual, reference) ||
                             channelDifference(actual.pixel(x, y), reference.pixel(x, y)) > channelTolerance;
            if (off) {
                pixel[0] = 255;
                pixel[1] = 0;
                pixel[2] = 0;
                continue;
            }
            // A third of the mean brightness, at most 765 / 9 = 85, so the red stands out.
            const auto grey = static_cast<std::uint8_t>((pixel[0] + pixel[1] + pixel[2]) / 9);
            std::fill(pixel, pixel + 3, grey);
        }
    }
    return shown;
}
