/*
 * Runs the options screen on one static Screen record. Each frame optionsControls compares the pad
 * with its last reading and either opens the screen or turns releases into Presses, on which actOn
 * closes it, moves the mark or changes a value. A change goes through the row's step function and
 * changeOptionValue, after which show builds the whole cover anew. open and close must stay
 * paired, since one takes the player's input and the title's place and the other gives them back.
 */
#include "options/options_screen.h"

#include "app/input.h"
#include "options/option_rows.h"
#include "options/option_values.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr const char* hudOwner = "options";

const glm::vec3 green{0.0f, 0.9f, 0.0f};
const glm::vec3 orange{1.0f, 0.6f, 0.0f};
const glm::vec3 white{1.0f, 1.0f, 1.0f};

// From the middle of the window, in whole pixels.
constexpr int labelX = -300;
constexpr int valueX = -80;
constexpr int markX = -325;
constexpr int keysRightX = 60;
constexpr int headingY = 180;
constexpr int firstRowY = 135;
constexpr int rowStep = 30;
constexpr int sectionGap = 45;
constexpr int smallStep = 20;
constexpr int bandMargin = 45;
constexpr int bandFoot = 20;

// The keys that the help block does not name, in two columns.
const std::pair<const char*, const char*> otherKeys[] = {
    {"M - sound on / off", "F12 - screenshot"},
    {"- and + - volume", "TAB - the best runs (title screen)"},
    {"F11 or Alt+Enter - full screen", "O - these options"},
};
const char* const howToUse[] = {
    "UP/DOWN - CHOOSE, LEFT/RIGHT - CHANGE, ENTER - SWITCH",
    "ESC OR O - BACK.  PAD: D-PAD, A - SWITCH, B OR RB - BACK",
};

// The pad's buttons that the screen answers, as they stood.
struct PadButtons {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool south = false;
    bool east = false;
    bool rightShoulder = false;
};

// A pad that is not there holds nothing down.
PadButtons buttonsOf(const PadState& pad)
{
    if (!pad.connected) {
        return {};
    }
    return {pad.dpadUp, pad.dpadDown, pad.dpadLeft, pad.dpadRight, pad.south, pad.east, pad.rightShoulder};
}

struct Screen {
    bool open = false;
    bool openAsked = false;
    std::size_t chosen = 0;
    PadButtons pad;  // as the screen last read them: a button acts when let go
};

Screen screen;

// Asks for the values afresh instead of using those just wanted, so the rows show what the game
// now reports.
void show() { showCoverScreen(optionsScreenFor(optionValuesNow(), screen.chosen)); }

void open()
{
    pauseUnderOptions();
    holdInputForScreen(true);
    // The options stand in the title's place; the title is back when they close.
    standInForTitleTexts(hudOwner, true);
    screen.open = true;
    show();
}

void close()
{
    screen.open = false;
    hideCoverScreen();
    standInForTitleTexts(hudOwner, false);
    holdInputForScreen(false);
}

void choose(int direction)
{
    // Worked out in int, so that a step up from row 0 clamps to 0 instead of wrapping the unsigned
    // index. The mark stops at both ends, which keeps `chosen` a valid index for change.
    const auto last = static_cast<int>(optionRows().size()) - 1;
    screen.chosen = static_cast<std::size_t>(std::clamp(static_cast<int>(screen.chosen) + direction, 0, last));
    show();
}

// direction 0: ENTER, which only turns an on/off row over.
void change(int direction)
{
    const OptionRow& row = optionRows()[screen.chosen];
    if (direction == 0 && !row.isSwitch) {
        return;
    }
    KeptSettings wanted = optionValuesNow();
    row.step(wanted, direction);
    changeOptionValue(wanted, row.key);
    show();
}

bool keyLetGo(InputSource& player, int key)
{
    // The two reads must differ, PRESS and then RELEASE. This counts on a source that reports a
    // press once more after the key is up, as GLFW's sticky keys do; a key still held reads PRESS
    // twice and does not act yet.
    return player.getKey(key) == GLFW_PRESS && player.getKey(key) == GLFW_RELEASE;
}

struct Presses {
    bool close = false;
    bool toggle = false;  // the screen's own button: opens and closes it
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool enter = false;
};

// Every key and button is read in every frame the screen is open, so that a
// press spent here never acts later.
Presses readPresses(InputSource& player, const PadButtons& pad, const PadButtons& before)
{
    const auto letGo = [&](bool PadButtons::*button) { return before.*button && !(pad.*button); };
    Presses presses;
    // Joined with | and not ||, because || would skip the remaining reads once one is true and
    // leave their presses waiting.
    presses.close = keyLetGo(player, GLFW_KEY_ESCAPE) | keyLetGo(player, GLFW_KEY_O) | letGo(&PadButtons::east);
    presses.toggle = letGo(&PadButtons::rightShoulder);
    presses.up = keyLetGo(player, GLFW_KEY_UP) | letGo(&PadButtons::up);
    presses.down = keyLetGo(player, GLFW_KEY_DOWN) | letGo(&PadButtons::down);
    presses.left = keyLetGo(player, GLFW_KEY_LEFT) | letGo(&PadButtons::left);
    presses.right = keyLetGo(player, GLFW_KEY_RIGHT) | letGo(&PadButtons::right);
    presses.enter =
        keyLetGo(player, GLFW_KEY_ENTER) | keyLetGo(player, GLFW_KEY_KP_ENTER) | letGo(&PadButtons::south);
    return presses;
}

void actOn(const Presses& presses)
{
    // Closing wins over whatever else was let go in the same frame, so no value changes as the
    // screen goes away.
    if (presses.close || presses.toggle) {
        close();
        return;
    }
    if (presses.up) {
        choose(-1);
    }
    if (presses.down) {
        choose(1);
    }
    if (presses.left) {
        change(-1);
    }
    if (presses.right) {
        change(1);
    }
    if (presses.enter) {
        change(0);
    }
}

}  // namespace

CoverScreen optionsScreenFor(const KeptSettings& values, std::size_t chosen)
{
    CoverScreen cover;
    std::vector<HudLine>& lines = cover.lines;
    lines.push_back({"OPTIONS", {labelX, headingY}, 0.7f, green});
    const std::vector<OptionRow>& rows = optionRows();
    int y = firstRowY;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const glm::vec3 colour = i == chosen ? orange : white;
        if (i == chosen) {
            lines.push_back({">", {markX, y}, 0.5f, colour});
        }
        lines.push_back({rows[i].label, {labelX, y}, 0.5f, colour});
        lines.push_back({rows[i].shown(values), {valueX, y}, 0.5f, colour});
        y -= rowStep;
    }
    // The loop leaves y one step below the last row; taking that back lets the gap count from the
    // row itself. Seven rows end at -45, y stands at -75, and this moves it to -90.
    y += rowStep - sectionGap;
    for (const auto& [left, right] : otherKeys) {
        lines.push_back({left, {labelX, y}, 0.4f, white});
        lines.push_back({right, {keysRightX, y}, 0.4f, white});
        y -= smallStep;
    }
    y += smallStep - sectionGap;
    for (const char* line : howToUse) {
        lines.push_back({line, {labelX, y}, 0.4f, green});
        y -= smallStep;
    }
    cover.bandTop = headingY + bandMargin;
    // The last line stands at y + smallStep, so the band ends bandFoot below it: with seven rows
    // the line is at -195 and the band ends at -215.
    cover.bandBottom = y + smallStep - bandFoot;
    return cover;
}

void askForOptions() { screen.openAsked = true; }

void optionsControls()
{
    InputSource& player = screenInput();
    const PadButtons pad = buttonsOf(player.getPad());
    // Stored in closed frames too. The RB release that opens the screen is thereby spent: the next
    // frame finds the button up in both readings and does not close it again.
    const PadButtons before = std::exchange(screen.pad, pad);
    // Cleared even while the screen is open, so a request made then is dropped and cannot open it
    // again after it closes.
    const bool openAsked = std::exchange(screen.openAsked, false);
    if (!screen.open) {
        if (openAsked || (before.rightShoulder && !pad.rightShoulder)) {
            open();
        }
        return;
    }
    actOn(readPresses(player, pad, before));
}

bool optionsScreenOpen() { return screen.open; }

void forgetOptionsScreen()
{
    // Clearing the record alone would leave the cover up, the input held and the title's texts
    // stood in for; close undoes all three.
    if (screen.open) {
        close();
    }
    screen = Screen{};
}
