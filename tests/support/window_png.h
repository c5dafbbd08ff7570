#pragma once
// A picture of the GL window as a PNG file, for the tests and the benchmark.

#include <string>

// Reads the window's current draw buffer (width x height from the lower-left
// corner) and writes it as a PNG file. Returns false when the file cannot be written.
// After a swap the software rasteriser still holds the presented picture there.
bool saveWindowPng(const std::string& path, int width, int height);
