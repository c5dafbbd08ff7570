#pragma once
// Lines that the additions put on the screens. The HUD draws them in its own
// manner, where their kind belongs, and knows nothing of who filled them.

#include <glm/glm.hpp>

#include <string>
#include <vector>

struct HudLine {
    std::string text;
    glm::ivec2 offset{0};  // from the middle of the window, in whole pixels
    float scale = 0.4f;
    glm::vec3 colour{1.0f};
};

// Below the score lines of both end screens, each owner's lines in the
// order the owners first gave theirs. Giving none takes the owner's away; a
// new game starts with none at all.
void setEndScreenLines(const std::string& owner, std::vector<HudLine> lines);
void clearEndScreenLines();
std::vector<HudLine> endScreenLines();

// A short notice in the bottom right corner, where no other text stands,
// shown in the frames after this one for `seconds`: at 60 frames a second, a
// notice of 3 s is in exactly 180 frames, whether it was given before this
// frame was drawn or after. A newer notice takes the place of an older one.
void showNotice(const std::string& text, double seconds);
void clearNotice();
// The notice of this frame; empty when none shows.
std::string currentNotice();
