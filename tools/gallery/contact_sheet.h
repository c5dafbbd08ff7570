#pragma once

#include "preview_renderer.h"

#include <string>

// Pictures laid out in a grid, each with its caption underneath.
class ContactSheet {
public:
    ContactSheet(int columns, int rows, int cellSize, const std::string& fontPath);

    void place(int index, const Picture& picture, const std::string& caption);
    // Writes a PNG; false (with a message) when it cannot.
    bool save(const std::string& path) const;

private:
    void write(const std::string& caption, int centreX, int baselineY);

    int columns_;
    int cellSize_;
    std::string fontPath_;
    Picture sheet_;
};
