#include "render/hud_lines.h"

#include "app/game_state.h"

#include <algorithm>
#include <utility>

namespace {

struct OwnedLines {
    std::string owner;
    std::vector<HudLine> lines;
};

// Each owner's lines for one place on the screens.
using PlacedLines = std::vector<OwnedLines>;

PlacedLines endScreen;
PlacedLines titleScreen;
PlacedLines everyScreen;
std::vector<std::string> titleStandIns;

void setOwnedLines(PlacedLines& place, const std::string& owner, std::vector<HudLine> lines)
{
    const auto owned =
        std::find_if(place.begin(), place.end(), [&](const OwnedLines& entry) { return entry.owner == owner; });
    if (owned == place.end()) {
        if (!lines.empty()) {
            place.push_back({owner, std::move(lines)});
        }
    } else if (lines.empty()) {
        place.erase(owned);
    } else {
        owned->lines = std::move(lines);
    }
}

std::vector<HudLine> allLines(const PlacedLines& place)
{
    std::vector<HudLine> all;
    for (const OwnedLines& entry : place) {
        all.insert(all.end(), entry.lines.begin(), entry.lines.end());
    }
    return all;
}

struct Notice {
    std::string text;
    double shownAt = 0.0;
    double seconds = 0.0;
};

Notice notice;

CoverScreen cover;
bool coverShown = false;

}  // namespace

void setEndScreenLines(const std::string& owner, std::vector<HudLine> lines)
{
    setOwnedLines(endScreen, owner, std::move(lines));
}

void clearEndScreenLines() { endScreen.clear(); }

std::vector<HudLine> endScreenLines() { return allLines(endScreen); }

void setTitleScreenLines(const std::string& owner, std::vector<HudLine> lines)
{
    setOwnedLines(titleScreen, owner, std::move(lines));
}

std::vector<HudLine> titleScreenLines() { return allLines(titleScreen); }

void standInForTitleTexts(const std::string& owner, bool standIn)
{
    const auto found = std::find(titleStandIns.begin(), titleStandIns.end(), owner);
    if (standIn && found == titleStandIns.end()) {
        titleStandIns.push_back(owner);
    } else if (!standIn && found != titleStandIns.end()) {
        titleStandIns.erase(found);
    }
}

bool titleTextsStoodIn() { return !titleStandIns.empty(); }

void setEveryScreenLines(const std::string& owner, std::vector<HudLine> lines)
{
    setOwnedLines(everyScreen, owner, std::move(lines));
}

std::vector<HudLine> everyScreenLines() { return allLines(everyScreen); }

void showCoverScreen(CoverScreen screen)
{
    cover = std::move(screen);
    coverShown = true;
}

void hideCoverScreen()
{
    coverShown = false;
    cover = CoverScreen{};
}

const CoverScreen* shownCoverScreen() { return coverShown ? &cover : nullptr; }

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
