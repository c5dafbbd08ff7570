/*
 * Keeps the extra text lines that owners register for four places on the screens, plus one timed
 * notice. Setters change one owner's entry and rebuild that place's joined list at once, so the
 * getters, read while drawing, merely hand out a reference to it. Setting lines for a place while
 * looping over its list would therefore invalidate the loop. The notice is timed against
 * frameTime, read when it is shown and again at each query.
 */
#include "render/hud_lines.h"

#include "app/game_state.h"

#include <algorithm>
#include <utility>

namespace {

struct OwnedLines {
    std::string owner;
    std::vector<HudLine> lines;
};

// Each owner's lines for one place on the screens, and all of them in
// their order, as the HUD draws them.
struct PlacedLines {
    std::vector<OwnedLines> owned;
    std::vector<HudLine> all;

    void gather()
    {
        all.clear();
        for (const OwnedLines& entry : owned) {
            all.insert(all.end(), entry.lines.begin(), entry.lines.end());
        }
    }
};

PlacedLines endScreen;
PlacedLines titleScreen;
PlacedLines everyScreen;
PlacedLines helpBlock;
std::vector<std::string> titleStandIns;

// An owner replacing its lines keeps its place in the order; one that passes an empty list is
// dropped, and comes last if it returns. Owners without lines are never stored.
void setOwnedLines(PlacedLines& place, const std::string& owner, std::vector<HudLine> lines)
{
    std::vector<OwnedLines>& owners = place.owned;
    const auto owned =
        std::find_if(owners.begin(), owners.end(), [&](const OwnedLines& entry) { return entry.owner == owner; });
    if (owned == owners.end()) {
        if (!lines.empty()) {
            owners.push_back({owner, std::move(lines)});
        }
    } else if (lines.empty()) {
        owners.erase(owned);
    } else {
        owned->lines = std::move(lines);
    }
    place.gather();
}

struct Notice {
    std::string text;
    double shownAt = 0.0;
    double seconds = 0.0;
};

Notice notice;

}  // namespace

void setEndScreenLines(const std::string& owner, std::vector<HudLine> lines)
{
    setOwnedLines(endScreen, owner, std::move(lines));
}

void clearEndScreenLines() { endScreen = PlacedLines{}; }

const std::vector<HudLine>& endScreenLines() { return endScreen.all; }

void setTitleScreenLines(const std::string& owner, std::vector<HudLine> lines)
{
    setOwnedLines(titleScreen, owner, std::move(lines));
}

const std::vector<HudLine>& titleScreenLines() { return titleScreen.all; }

// Each owner is listed at most once, so repeated calls change nothing, and the title texts come
// back only when the last owner withdraws.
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

const std::vector<HudLine>& everyScreenLines() { return everyScreen.all; }

void setHelpBlockLines(const std::string& owner, const std::vector<std::string>& texts)
{
    std::vector<HudLine> lines;
    for (const std::string& text : texts) {
        // Only the text is filled in: the help block sets position, scale and colour itself.
        lines.push_back(HudLine{text});
    }
    setOwnedLines(helpBlock, owner, std::move(lines));
}

const std::vector<HudLine>& helpBlockLines() { return helpBlock.all; }

void showNotice(const std::string& text, double seconds) { notice = Notice{text, frameTime, seconds}; }

void clearNotice() { notice = Notice{}; }

const std::string& currentNotice()
{
    // Returned by reference, so it has to outlive the call.
    static const std::string none;
    // A clock that adds up steps of 1/60 s lands a hair to either side of a
    // whole second; the last frame of a notice must not depend on which.
    constexpr double clockSlack = 1e-6;
    const double shownFor = frameTime - notice.shownAt;
    // In the frame that sets it, shownFor is 0 and the notice stays hidden until the clock moves
    // on. For 1 second in steps of 1/60 s it shows in steps 1 to 60: step 60 passes whether it
    // lands just under or just over 1, while step 61, near 1.017, fails. A clock set back before
    // shownAt hides it too.
    const bool showing = !notice.text.empty() && shownFor > clockSlack && shownFor < notice.seconds + clockSlack;
    return showing ? notice.text : none;
}
