#include "render/hud_lines.h"

#include "app/game_state.h"

#include <algorithm>
#include <utility>

namespace {

struct OwnedLines {
    std::string owner;
    std::vector<HudLine> lines;
};

std::vector<OwnedLines> endScreen;

struct Notice {
    std::string text;
    double shownAt = 0.0;
    double seconds = 0.0;
};

Notice notice;

}  // namespace

void setEndScreenLines(const std::string& owner, std::vector<HudLine> lines)
{
    const auto owned = std::find_if(endScreen.begin(), endScreen.end(),
                                    [&](const OwnedLines& entry) { return entry.owner == owner; });
    if (owned == endScreen.end()) {
        if (!lines.empty()) {
            endScreen.push_back({owner, std::move(lines)});
        }
    } else if (lines.empty()) {
        endScreen.erase(owned);
    } else {
        owned->lines = std::move(lines);
    }
}

void clearEndScreenLines() { endScreen.clear(); }

std::vector<HudLine> endScreenLines()
{
    std::vector<HudLine> all;
    for (const OwnedLines& entry : endScreen) {
        all.insert(all.end(), entry.lines.begin(), entry.lines.end());
    }
    return all;
}

void showNotice(const std::string& text, double seconds) { notice = Notice{text, frameTime, seconds}; }

void clearNotice() { notice = Notice{}; }

std::string currentNotice()
{
    // A clock that adds up steps of 1/60 s lands a hair to either side of a
    // whole second; the last frame of a notice must not depend on which.
    constexpr double clockSlack = 1e-6;
    const double shownFor = frameTime - notice.shownAt;
    const bool showing = !notice.text.empty() && shownFor > clockSlack && shownFor < notice.seconds + clockSlack;
    return showing ? notice.text : std::string();
}
