#pragma once
// The game's own icon on its window, for task bars and window switchers: the
// pictures the package installs for the menu, in the sizes window managers use.

#include <string>
#include <vector>

// The icon theme's pictures as the runtime tree and the package reach them.
inline constexpr const char* windowIconPattern = "../Icons/hicolor/%dx%d/apps/marrowgate.png";
inline constexpr int windowIconSizes[] = {16, 32, 48, 64, 128};

// One picture as GLFW wants it: 8-bit R, G, B, A, top row first.
struct IconPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// False for a missing or unreadable file.
bool loadIconPicture(const std::string& path, IconPicture& picture);

// Gives the window every size found. The icon is a nicety: without its files
// the window keeps the desktop's generic one and the game goes on.
void setWindowIcon();
