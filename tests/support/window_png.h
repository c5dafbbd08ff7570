#pragma once
// Pictures of the GL window, as PNG files, for the tests and the benchmark.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An RGB picture, 8 bits a channel, rows from the bottom up as GL reads them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t* pixel(int x, int y) const { return &rgb[offset(x, y)]; }
    std::uint8_t* pixel(int x, int y) { return &rgb[offset(x, y)]; }
    std::size_t offset(int x, int y) const
    {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    }
};

// The window's current draw buffer, width x height from the lower-left corner.
// After a swap the software rasteriser still holds the presented picture there.
Picture readWindowPicture(int width, int height);
// Returns false when the file cannot be written.
bool savePng(const Picture& picture, const std::string& path);
// Nothing when the file is missing or no picture.
std::optional<Picture> loadPng(const std::string& path);

// readWindowPicture, then savePng.
bool saveWindowPng(const std::string& path, int width, int height);
