#pragma once
// Lines that the additions put on the screens. The HUD draws them in its own
// manner, where their kind belongs, and knows nothing of who filled them.

#include <glm/glm.hpp>

#include <string>
#include <vector>

struct HudLine {
    std::string text;
    glm::ivec2 offset{0};  // from the anchor, in whole pixels
    float scale = 0.4f;
    glm::vec3 colour{1.0f};
    // Where the offset counts from, as a share of the window's width and
    // height: the middle unless said otherwise, (1, 1) the top right corner.
    glm::vec2 anchor{0.5f, 0.5f};
};

// Below the score lines of both end screens, each owner's lines in the
// order the owners first gave theirs. Giving none takes the owner's away; a
// new game starts with none at all.
void setEndScreenLines(const std::string& owner, std::vector<HudLine> lines);
void clearEndScreenLines();
// The lines as they stand, kept whole between changes: the HUD reads them
// every frame, and their owners change them only now and then.
const std::vector<HudLine>& endScreenLines();

// On the title screen, after its texts, each owner's lines in the order the
// owners first gave theirs; giving none takes them away. A new game keeps
// them: their owner knows when they go.
void setTitleScreenLines(const std::string& owner, std::vector<HudLine> lines);
const std::vector<HudLine>& titleScreenLines();
// While an owner stands in for the title texts, the title screen shows the
// owners' lines without them; the title texts come back, as they were, once
// no owner stands in any more.
void standInForTitleTexts(const std::string& owner, bool standIn);
bool titleTextsStoodIn();

// On every screen, over whatever else shows, while their owner keeps them.
void setEveryScreenLines(const std::string& owner, std::vector<HudLine> lines);
const std::vector<HudLine>& everyScreenLines();

// In the help block (F1), below its own lines, in its manner: each owner's
// texts in the order the owners first gave theirs, one line each; giving
// none takes them away.
void setHelpBlockLines(const std::string& owner, const std::vector<std::string>& texts);
const std::vector<HudLine>& helpBlockLines();

// A short notice in the bottom right corner, where no other text stands,
// shown in the frames after this one for `seconds`: at 60 frames a second, a
// notice of 3 s is in exactly 180 frames, whether it was given before this
// frame was drawn or after. A newer notice takes the place of an older one.
void showNotice(const std::string& text, double seconds);
void clearNotice();
// The notice of this frame; empty when none shows.
const std::string& currentNotice();
