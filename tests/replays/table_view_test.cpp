// The table of the best runs on the title screen: where each cell of each row
// stands, what a reader sees of it on screen, and the keys and buttons that
// show it, choose a run and play its replay, or refuse it.
#include "app/entry.h"
#include "app/game_state.h"
#include "render/hud.h"
#include "render/hud_lines.h"
#include "replays/replay_file.h"
#include "replays/replay_viewer.h"
#include "replays/table_view.h"
#include "scores/run_replays.h"
#include "scores/score_store.h"
#include "support/file_text.h"
#include "support/game_fixture.h"
#include "support/screen_capture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const glm::vec3 green{0.0f, 0.9f, 0.0f};
const glm::vec3 orange{1.0f, 0.6f, 0.0f};
const glm::vec3 white{1.0f, 1.0f, 1.0f};

// One text as it was handed to hudTextDrawer. Positions are whole pixels, so tests can compare
// them with ==.
struct Drawn {
    std::string text;
    int x = 0;
    int y = 0;
    float scale = 0.0f;
    glm::vec3 colour{0.0f};
};

// Lives at namespace scope because recordText is a plain function with no object to write into.
// Each step while recordText is installed appends to it, so it holds the texts of several frames
// until frameTexts clears it.
std::vector<Drawn> drawn;

void recordText(const std::string& text, float x, float y, float scale, const glm::vec3& colour)
{
    // The cast cuts the position to whole pixels, while scale and colour are kept as passed and
    // later compared exactly.
    drawn.push_back({text, static_cast<int>(x), static_cast<int>(y), scale, colour});
}

// A run of four frames that another player shared: enough to be listed and started.
std::string sharedReplay()
{
    Replay replay;
    // The last field, 4, matches the number of entries in times below. The others come back in the
    // table's fourth row as 400, 8, 0, lost and the date without its seconds.
    replay.summary = {400, 8, 0, false, "2026-10-01 08:00:00", 4};
    replay.start.frameTime = 50.0;
    replay.times = {50.1, 50.2, 50.3, 50.4};
    return formatReplay(replay);
}

// Each test starts from a score file with three runs and a replay folder beside it. HUD texts are
// diverted into `drawn`, so the layout can be checked without reading pixels.
class TableViewTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        const fs::path table = scoreFileFromEnvironment();
        // The folder is derived from the score file's path, so the table finds these replays
        // without being told where they are.
        replays = replayFolderFor(table);
        fs::create_directories(replays);
        // The last word of a run names its replay file, or is "-" for none. Between them the three
        // runs cover a named file that does not exist, no replay at all and a file that cannot be
        // used.
        std::ofstream(table) << "marrowgate scores 2\n"
                                "550 7 2 won 2026-12-17 15:32:00 a.replay\n"
                                "300 6 0 lost 2026-12-16 09:05:00 -\n"
                                "150 3 0 lost 2026-11-02 23:59:59 b.replay\n";
        // a.replay is missing; b.replay is damaged.
        std::ofstream(replays / "b.replay") << damaged;
        // No line of the score file names this one, so it is listed below the scored runs as
        // shared.
        std::ofstream(replays / "friend.replay") << sharedReplay();
        // The two files that must not be listed fail for different reasons: this one has the right
        // ending and the wrong content, notes.txt a valid replay under the wrong ending.
        std::ofstream(replays / "junk.replay") << "not a replay\n";
        std::ofstream(replays / "notes.txt") << sharedReplay();
        hudTextDrawer = recordText;
    }

    void TearDown() override
    {
        // The drawer is a global, so it is put back before the base fixture tears down.
        hudTextDrawer = nullptr;
        // A test may end with a replay still going, as the Alt+Enter test does. Without this the
        // replay would carry over into the next test.
        stopReplay();
        hideTableView();
        GameTest::TearDown();
    }

    // Runs one more frame and returns its texts alone, as a copy that later frames cannot change.
    // The game advances by that frame.
    std::vector<Drawn> frameTexts()
    {
        drawn.clear();
        step();
        return drawn;
    }

    // The key is handled in the step that follows, so its effect can be checked as soon as this
    // returns.
    void tap(int key)
    {
        keys->tap(key);
        step();
    }

    // The cells drawn on the line of row `row` (from 0), left to right.
    std::vector<Drawn> rowCells(const std::vector<Drawn>& texts, int row) const
    {
        // Rows go down from 135 pixels above the middle, 24 apart. In a window 768 high, row 0
        // stands at 384 + 135 = 519 and row 3 at 519 - 72 = 447.
        const int y = windowHeight / 2 + 135 - 24 * row;
        std::vector<Drawn> cells;
        // Nothing is sorted: the cells come in the order they were drawn, and the column checks
        // count on that order being left to right.
        std::copy_if(texts.begin(), texts.end(), std::back_inserter(cells), [&](const Drawn& d) { return d.y == y; });
        return cells;
    }

    // Swaps the buffer behind std::cerr while the action runs. The old buffer goes back before
    // `captured` is destroyed, since later output would otherwise go to a dead buffer.
    std::string stderrOf(const std::function<void()>& action)
    {
        std::ostringstream captured;
        std::streambuf* const previous = std::cerr.rdbuf(captured.rdbuf());
        action();
        std::cerr.rdbuf(previous);
        return captured.str();
    }

    fs::path replays;
    // The heading and the game version are right and the text stops after the run line, so it is
    // refused for its content and not for its version.
    const std::string damaged = "marrowgate replay 1\ngame " + std::string(replayGameVersion()) + "\nrun 150 3 0\n";
};

std::vector<std::string> textsOf(const std::vector<Drawn>& cells)
{
    std::vector<std::string> texts;
    for (const Drawn& cell : cells) {
        texts.push_back(cell.text);
    }
    return texts;
}

// Compares whole texts, not parts of them, so a longer text that contains this one does not count.
bool drawnAnywhere(const std::vector<Drawn>& texts, const std::string& text)
{
    return std::any_of(texts.begin(), texts.end(), [&](const Drawn& d) { return d.text == text; });
}

TEST_F(TableViewTest, RowsStandInColumnsInPlaceOfTheTitleTextsUntilTabHidesThem)
{
    // Kept until the end of the test, where the title screen after hiding the table is compared
    // with it.
    const std::vector<Drawn> title = frameTexts();
    // Had the title text not been drawn to begin with, finding it gone later would prove nothing.
    ASSERT_TRUE(drawnAnywhere(title, "PRESS SPACE TO START THE GAME"));

    tap(GLFW_KEY_TAB);
    std::vector<Drawn> texts = frameTexts();
    EXPECT_FALSE(drawnAnywhere(texts, "MARROWGATE"));
    EXPECT_FALSE(drawnAnywhere(texts, "PRESS SPACE TO START THE GAME"));
    EXPECT_TRUE(drawnAnywhere(texts, "THE BEST RUNS"));
    EXPECT_TRUE(drawnAnywhere(texts, "Leben: 3")) << "the HUD stays";

    // All columns are measured from the middle of the window. At a width of 1024 they start at
    // 212, 262, 352, 432, 502, 582 and 762.
    const int middle = windowWidth / 2;
    const std::vector<int> columns{middle - 300, middle - 250, middle - 160, middle - 80,
                                   middle - 10,  middle + 70,  middle + 250};
    // "yes" follows from the score file naming a replay, not from the file being there: the first
    // run says yes although a.replay is missing. Times are cut to the minute and not rounded, so
    // 23:59:59 reads 23:59. The shared run has no rank.
    const std::vector<std::vector<std::string>> rows{
        {"1", "550", "7", "2", "won", "2026-12-17 15:32", "yes"},
        {"2", "300", "6", "0", "lost", "2026-12-16 09:05", "-"},
        {"3", "150", "3", "0", "lost", "2026-11-02 23:59", "yes"},
        {"-", "400", "8", "0", "lost", "2026-10-01 08:00", "shared"},
    };
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        std::vector<Drawn> cells = rowCells(texts, row);
        // The chosen row has one more cell, the marker. It is checked and then removed so that the
        // remaining cells line up with the columns as in the other rows.
        if (row == 0) {
            ASSERT_FALSE(cells.empty());
            EXPECT_EQ(cells[0].text, ">");
            EXPECT_EQ(cells[0].x, middle - 325);
            cells.erase(cells.begin());
        }
        EXPECT_EQ(textsOf(cells), rows[static_cast<std::size_t>(row)]);
        // A wrong number of cells does not stop the test above, so the loop is bounded by both
        // lists.
        for (std::size_t cell = 0; cell < cells.size() && cell < columns.size(); ++cell) {
            EXPECT_EQ(cells[cell].x, columns[cell]) << cells[cell].text;
            EXPECT_EQ(cells[cell].scale, 0.4f);
            EXPECT_EQ(cells[cell].colour, row == 0 ? orange : white) << "the chosen run stands out";
        }
    }
    EXPECT_TRUE(rowCells(texts, 4).empty()) << "junk.replay and notes.txt are no runs";

    tap(GLFW_KEY_DOWN);
    texts = frameTexts();
    EXPECT_EQ(rowCells(texts, 1).front().text, ">");
    EXPECT_EQ(rowCells(texts, 0).front().colour, white);
    // The first UP returns from row 1 to row 0, and the second has nowhere left to go.
    tap(GLFW_KEY_UP);
    tap(GLFW_KEY_UP);
    EXPECT_EQ(rowCells(frameTexts(), 0).front().text, ">") << "no row above the first";
    // Three steps reach the last row from the first, so the other three push against the end.
    for (int i = 0; i < 6; ++i) {
        tap(GLFW_KEY_DOWN);
    }
    EXPECT_EQ(rowCells(frameTexts(), 3).front().text, ">") << "no row below the last";

    tap(GLFW_KEY_TAB);
    texts = frameTexts();
    EXPECT_FALSE(drawnAnywhere(texts, "THE BEST RUNS"));
    // Text and position are joined into one string, such as "text@x,y", so whole screens can be
    // compared in drawing order and a mismatch prints readably.
    std::vector<std::string> titleTexts;
    std::vector<std::string> titleAgain;
    for (const Drawn& d : title) {
        titleTexts.push_back(d.text + "@" + std::to_string(d.x) + "," + std::to_string(d.y));
    }
    for (const Drawn& d : texts) {
        titleAgain.push_back(d.text + "@" + std::to_string(d.x) + "," + std::to_string(d.y));
    }
    EXPECT_EQ(titleAgain, titleTexts) << "the title texts exactly as they were";

    // Once the game runs, the table's keys do nothing, and the next title shows the title texts.
    tap(GLFW_KEY_TAB);
    // The game is started with the table on screen, so it has to be hidden by the start itself and
    // must not come back with the next TAB.
    startGame();
    tap(GLFW_KEY_TAB);
    tap(GLFW_KEY_ENTER);
    EXPECT_FALSE(tableViewShown());
    EXPECT_EQ(replayProgress().phase, ReplayPhase::None);
    EXPECT_FALSE(drawnAnywhere(frameTexts(), "THE BEST RUNS"));
}

// The brightest channel, with the darkest quarter of the range taken for the
// background: the chosen row's orange keeps a glyph's edges dimmer than
// white does, and OCR then reads a 5 of it as a 9.
std::uint8_t brightness(const std::uint8_t* rgb)
{
    // Taking the strongest channel makes full orange as bright as white, since its red is at the
    // maximum.
    const int brightest = std::max({rgb[0], rgb[1], rgb[2]});
    // Stretches 64 to 255 over the whole range: 64 becomes 0, 160 becomes 128 and 255 stays 255.
    // Darker values come out negative and are held at 0, because the cast would turn -85, for
    // example, into a bright 171.
    return static_cast<std::uint8_t>(std::max(0, (brightest - 64) * 255 / (255 - 64)));
}

// A dash that stands alone is too small for OCR to call a word.
std::string withoutDashes(std::string text)
{
    // Dashes inside dates go as well, so both the expected and the read text must pass through
    // here before they are compared.
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    return text;
}

// Read back from the screen: each row, cut out on its own, reads as its cells.
TEST_F(TableViewTest, RowsReadBackFromTheScreen)
{
    tap(GLFW_KEY_TAB);
    // With the recorder removed the HUD draws real glyphs again.
    hudTextDrawer = nullptr;
    glViewport(0, 0, windowWidth, windowHeight);
    // The HUD is drawn alone over a cleared window, so no scene shows behind the letters.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderHud();
    glFinish();
    const Picture screen = readWindowPicture(windowWidth, windowHeight);
    // MARROWGATE_SCREENSHOT_DIR keeps the rows' pictures.
    const char* const keep = std::getenv("MARROWGATE_SCREENSHOT_DIR");
    const fs::path folder = keep != nullptr ? fs::path(keep) : home->path() / "shots";
    fs::create_directories(folder);

    // The cells of a row joined without spaces: 1, 550, 7, 2 and won make "155072won".
    const std::vector<std::string> rows{"155072won2026-12-1715:32yes", "230060lost2026-12-1609:05-",
                                        "315030lost2026-11-0223:59yes", "-40080lost2026-10-0108:00shared"};
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        // From a little below the baseline to above the tallest glyph, right
        // of the chosen row's marker.
        Picture band;
        // The band starts 310 left of the middle, between the marker at 325 and the first column
        // at 300. It covers 6 pixels below the baseline to 19 above, short of the baseline of the
        // row above, which is 24 higher.
        band.width = 700;
        band.height = 26;
        band.rgb.resize(static_cast<std::size_t>(band.width * band.height * 3));
        const int left = windowWidth / 2 - 310;
        const int bottom = windowHeight / 2 + 135 - 24 * row - 6;
        for (int y = 0; y < band.height; ++y) {
            for (int x = 0; x < band.width; ++x) {
                // The same value in all three channels makes the picture grey.
                std::fill_n(band.pixel(x, y), 3, brightness(screen.pixel(left + x, bottom + y)));
            }
        }
        const std::string path = (folder / ("row" + std::to_string(row) + ".png")).string();
        ASSERT_TRUE(savePng(band, path));
        const std::string read = readTextOnScreen(path);
        EXPECT_EQ(withoutDashes(read), withoutDashes(rows[static_cast<std::size_t>(row)])) << "row " << row;
    }
}

TEST_F(TableViewTest, TheChosenRunPlaysOrIsRefusedWithOneLineAndTheGameGoesOn)
{
    tap(GLFW_KEY_TAB);
    // Row 2 has no replay.
    tap(GLFW_KEY_DOWN);
    tap(GLFW_KEY_ENTER);
    step();  // a notice shows from the frame after the one it was given in
    EXPECT_EQ(currentNotice(), "This run has no replay");
    EXPECT_EQ(replayProgress().phase, ReplayPhase::None);

    // Each case gives the row to choose, a part of the one line expected on stderr and the notice
    // shown to the player.
    const struct {
        int row;
        const char* line;
        const char* notice;
    } refusals[] = {
        {0, "a.replay: ", "Replay refused: cannot be read"},
        {2, "b.replay is refused: damaged", "Replay refused: damaged"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.row);
        // Four steps up reach the first row from any of the four rows, so the count of steps down
        // does not depend on where the previous case left the choice.
        for (int i = 0; i < 4; ++i) {
            tap(GLFW_KEY_UP);
        }
        for (int i = 0; i < refusal.row; ++i) {
            tap(GLFW_KEY_DOWN);
        }
        // The tap includes the frame that handles ENTER, so the refusal is written while stderr is
        // being captured.
        const std::string errors = stderrOf([this] { tap(GLFW_KEY_ENTER); });
        EXPECT_EQ(linesOf(errors).size(), 1u) << errors;
        EXPECT_NE(errors.find(refusal.line), std::string::npos) << errors;
        step();
        EXPECT_EQ(currentNotice(), refusal.notice);
        EXPECT_EQ(replayProgress().phase, ReplayPhase::None);
        EXPECT_TRUE(tableViewShown()) << "the title screen stays as it was";
    }
    EXPECT_EQ(readAll(replays / "b.replay"), damaged) << "a refused replay stays on disk as it was";

    // The pad: Y hides and shows the table, the d-pad chooses, X plays.
    const auto pressAndLetGo = [this](bool PadState::*button) {
        // The frame with the button released matters: without it a second press of the same button
        // would look like one long press.
        keys->pad.*button = true;
        step();
        keys->pad.*button = false;
        step();
    };
    keys->pad.connected = true;
    step();
    pressAndLetGo(&PadState::north);
    EXPECT_FALSE(tableViewShown());
    pressAndLetGo(&PadState::north);
    EXPECT_TRUE(tableViewShown());
    // Ends on the last row, the shared run, from whichever row is chosen now, since the choice
    // stops there.
    for (int i = 0; i < 4; ++i) {
        pressAndLetGo(&PadState::dpadDown);
    }
    pressAndLetGo(&PadState::west);
    EXPECT_EQ(replayProgress().phase, ReplayPhase::LeadIn) << "the shared run plays";
    // Ten frames outlast the lead-in and the four frames of the shared run together.
    stepFrames(10);
    EXPECT_EQ(replayProgress().phase, ReplayPhase::Finished);
    pressAndLetGo(&PadState::east);
    EXPECT_EQ(replayProgress().phase, ReplayPhase::None) << "B leaves the replay";
    EXPECT_TRUE(tableViewShown());
    keys->pad = PadState{};
    step();
}

// ENTER plays the chosen replay; Alt+Enter only switches to full screen.
TEST_F(TableViewTest, AltEnterInTheTableSwitchesTheScreenAndPlaysNothing)
{
    const auto stepUntilSize = [this](const glm::ivec2& size) {
        // The window system may take a while to change the size, so this keeps handling events and
        // frames until the size fits or two minutes have passed. The result is the size itself, so
        // a match on the last pass still counts.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (glm::ivec2(windowWidth, windowHeight) != size && std::chrono::steady_clock::now() < giveUp) {
            glfwWaitEventsTimeout(0.05);
            step();
        }
        return glm::ivec2(windowWidth, windowHeight) == size;
    };
    tap(GLFW_KEY_TAB);
    // Three steps down choose the shared run, which can be played. That nothing starts below is
    // then due to Alt and not to a refused replay.
    for (int i = 0; i < 3; ++i) {
        tap(GLFW_KEY_DOWN);
    }
    keys->press(GLFW_KEY_LEFT_ALT);
    tap(GLFW_KEY_ENTER);
    keys->release(GLFW_KEY_LEFT_ALT);
    step();
    // GLFW gives a monitor only for a full-screen window, so null means windowed.
    EXPECT_NE(glfwGetWindowMonitor(window), nullptr);
    EXPECT_EQ(replayProgress().phase, ReplayPhase::None);
    EXPECT_TRUE(tableViewShown());
    tap(GLFW_KEY_F11);
    ASSERT_TRUE(stepUntilSize(glm::ivec2(1024, 768)));
    stepFrames(2);

    // The counterpart: the same key on the same row without Alt plays the run and leaves the
    // window as it is.
    tap(GLFW_KEY_ENTER);
    EXPECT_EQ(glfwGetWindowMonitor(window), nullptr);
    EXPECT_EQ(replayProgress().phase, ReplayPhase::LeadIn);
}

}  // namespace
