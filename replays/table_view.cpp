/*
 * Builds the table of best runs as title-screen lines and lets the player pick a row and start its
 * replay. One static view holds the rows as read when the table was last shown, so moving the mark
 * redraws them without reading the file again. Starting a replay hides the table and sets a flag;
 * the next game set-up with no replay on clears it and shows the table again.
 */
#include "replays/table_view.h"

#include "app/game_state.h"
#include "replays/replay_viewer.h"
#include "scores/score_store.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* hudOwner = "replays";
constexpr double noticeSeconds = 3.0;

const glm::vec3 green{0.0f, 0.9f, 0.0f};
const glm::vec3 orange{1.0f, 0.6f, 0.0f};
const glm::vec3 white{1.0f, 1.0f, 1.0f};

// Left edges of the columns, from the middle of the window.
constexpr int placeX = -300;
constexpr int scoreX = -250;
constexpr int basketballsX = -160;
constexpr int livesX = -80;
constexpr int resultX = -10;
constexpr int dateX = 70;
constexpr int replayX = 250;
constexpr int markX = -325;

constexpr int headingY = 200;
constexpr int columnsY = 165;
constexpr int firstRowY = 135;
constexpr int rowStep = 24;
constexpr int helpY = -240;

struct TableView {
    bool shown = false;
    std::size_t chosen = 0;
    BestRuns runs;
    bool reopen = false;  // after the replay that plays now
};

TableView view;

// Without the seconds: the date column has room for minutes.
std::string shortDate(const std::string& when) { return when.substr(0, 16); }

// Place 0 is tested first, so such a row reads "shared" whether or not it has a replay.
std::string replayColumn(const BestRun& row)
{
    if (row.place == 0) {
        return "shared";
    }
    return row.replay.empty() ? "-" : "yes";
}

void addRow(std::vector<HudLine>& lines, const BestRun& row, int y, bool chosen)
{
    const glm::vec3 colour = chosen ? orange : white;
    const auto cell = [&](const std::string& text, int x) { lines.push_back({text, {x, y}, 0.4f, colour}); };
    if (chosen) {
        cell(">", markX);
    }
    cell(row.place == 0 ? "-" : std::to_string(row.place), placeX);
    cell(std::to_string(row.run.score), scoreX);
    cell(std::to_string(row.run.basketballs), basketballsX);
    cell(std::to_string(row.run.livesLeft), livesX);
    cell(row.run.won ? "won" : "lost", resultX);
    cell(shortDate(row.run.when), dateX);
    cell(replayColumn(row), replayX);
}

// gameStarted alone is not enough: a replay sets it only after its lead-in frame, and the table
// must not react before that.
bool onTitleScreen() { return !gameStarted && !replayOn(); }

void refresh()
{
    setTitleScreenLines(hudOwner, tableViewLines(view.runs, view.chosen));
    standInForTitleTexts(hudOwner, true);
}

// Clamps to the last row: with 5 rows and row 4 chosen, DOWN asks for 5 and stays at 4. An empty
// table is turned away first, as size() - 1 would wrap around to a huge index.
void choose(std::size_t row)
{
    if (!view.shown || !onTitleScreen() || view.runs.rows.empty()) {
        return;
    }
    view.chosen = std::min(row, view.runs.rows.size() - 1);
    refresh();
}

}  // namespace

std::vector<HudLine> tableViewLines(const BestRuns& runs, std::size_t chosen)
{
    std::vector<HudLine> lines;
    lines.push_back({"THE BEST RUNS", {placeX, headingY}, 0.7f, green});
    const std::pair<const char*, int> heads[] = {{"#", placeX},    {"Score", scoreX}, {"Balls", basketballsX},
                                                 {"Lives", livesX}, {"", resultX},     {"Date", dateX},
                                                 {"Replay", replayX}};
    for (const auto& [head, x] : heads) {
        // The won or lost column has an empty head, which gets no line.
        if (*head != '\0') {
            lines.push_back({head, {x, columnsY}, 0.4f, green});
        }
    }
    int y = firstRowY;
    if (!runs.problem.empty()) {
        lines.push_back({"The table cannot be read: " + runs.problem, {placeX, y}, 0.4f, white});
        // Rows that come along with a problem start one step lower, at 111 instead of 135, clear
        // of the message.
        y -= rowStep;
    } else if (runs.rows.empty()) {
        lines.push_back({"No runs kept yet: each game that ends is kept here.", {placeX, y}, 0.4f, white});
    }
    for (std::size_t i = 0; i < runs.rows.size(); ++i) {
        addRow(lines, runs.rows[i], y, i == chosen);
        y -= rowStep;
    }
    lines.push_back({"UP/DOWN - CHOOSE, ENTER - WATCH, TAB - BACK", {placeX, helpY}, 0.4f, green});
    return lines;
}

void toggleTableView()
{
    if (!onTitleScreen()) {
        return;
    }
    if (view.shown) {
        hideTableView();
    } else {
        showTableView();
    }
}

// Row 0 is a case of its own: 0 - 1 wraps in an unsigned index, and the clamp in choose would then
// jump to the last row.
void chooseEarlierRun() { choose(view.chosen == 0 ? 0 : view.chosen - 1); }

void chooseLaterRun() { choose(view.chosen + 1); }

void playChosenRun()
{
    if (!view.shown || !onTitleScreen() || view.chosen >= view.runs.rows.size()) {
        return;
    }
    const BestRun& row = view.runs.rows[view.chosen];
    if (row.replay.empty()) {
        showNotice("This run has no replay", noticeSeconds);
        return;
    }
    // The replay starts on its own title screen; the table is back after it.
    if (playReplayFile(row.replay)) {
        // Only on success: after a refusal the table stays up with its choice, under the notice.
        hideTableView();
        view.reopen = true;
    }
}

void tablePadControls(const PadPresses& pad)
{
    if (pad.north) {
        toggleTableView();
    }
    if (pad.up) {
        chooseEarlierRun();
    }
    if (pad.down) {
        chooseLaterRun();
    }
    if (pad.west) {
        playChosenRun();
    }
}

bool tableViewShown() { return view.shown; }

void tableViewGameSetUp()
{
    // leaveReplay stops the replay before it sets up the new game, so replayOn() is already false
    // when the table is due back.
    if (view.reopen && !replayOn()) {
        view.reopen = false;
        showTableView();
    }
}

void tableViewFrameBegins()
{
    if (view.shown && gameStarted) {
        hideTableView();
    }
}

void showTableView()
{
    view.runs = readBestRuns(scoreFileFromEnvironment());
    // The file may hold fewer rows than last time: a choice of 7 among 5 rows becomes 4, and an
    // empty table gives 0.
    view.chosen = view.runs.rows.empty() ? 0 : std::min(view.chosen, view.runs.rows.size() - 1);
    view.shown = true;
    refresh();
}

void hideTableView()
{
    view.shown = false;
    setTitleScreenLines(hudOwner, {});
    standInForTitleTexts(hudOwner, false);
}
