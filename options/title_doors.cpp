#include "options/title_doors.h"

namespace {

constexpr const char* hudOwner = "options";

bool lineShown = false;

}  // namespace

HudLine titleDoorsLine()
{
    // Below "Sammle alle Basketbaelle ...", at the left edge the title texts share.
    return {"TAB - BEST RUNS, O - OPTIONS", {-300, -200}, 0.4f, {0.0f, 0.9f, 0.0f}};
}

void followTitleTexts()
{
    const bool wanted = !titleTextsStoodIn();
    if (wanted == lineShown) {
        return;
    }
    lineShown = wanted;
    if (wanted) {
        setTitleScreenLines(hudOwner, {titleDoorsLine()});
    } else {
        setTitleScreenLines(hudOwner, {});
    }
}
