// The options screen in the real game, stepped frame by frame: every row is
// found and changed from the keyboard and from the pad, the game has each
// change at once and the settings file holds it before the next frame shows
// it; ESC closes the screen and quits only once it is closed; nothing under
// the screen acts on the game, not even afterwards; and the title screen
// names the screen's door.
#include "app/camera.h"
#include "app/entry.h"
#include "app/game_setup.h"
#include "app/game_sound.h"
#include "app/game_state.h"
#include "app/options.h"
#include "app/physics_world.h"
#include "app/steering.h"
#include "options/option_rows.h"
#include "options/options_screen.h"
#include "options/title_doors.h"
#include "render/hud.h"
#include "render/hud_lines.h"
#include "render/text_renderer.h"
#include "render_scale/scale_choice.h"
#include "replays/replay_viewer.h"
#include "replays/table_view.h"
#include "settings/kept_settings.h"
#include "settings/settings_store.h"
#include "support/file_text.h"
#include "support/replay_steps.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class Action { Open, Up, Down, Left, Right, Enter, Close };

// The same actions from the keyboard and from the pad.
struct Device {
    const char* name;
    bool pad;
};

void PrintTo(const Device& device, std::ostream* out) { *out << device.name; }

int keyFor(Action action)
{
    switch (action) {
    case Action::Open:
        return GLFW_KEY_O;
    case Action::Up:
        return GLFW_KEY_UP;
    case Action::Down:
        return GLFW_KEY_DOWN;
    case Action::Left:
        return GLFW_KEY_LEFT;
    case Action::Right:
        return GLFW_KEY_RIGHT;
    case Action::Enter:
        return GLFW_KEY_ENTER;
    case Action::Close:
        return GLFW_KEY_ESCAPE;
    }
    return GLFW_KEY_UNKNOWN;
}

bool PadState::*buttonFor(Action action)
{
    switch (action) {
    case Action::Open:
        return &PadState::rightShoulder;
    case Action::Up:
        return &PadState::dpadUp;
    case Action::Down:
        return &PadState::dpadDown;
    case Action::Left:
        return &PadState::dpadLeft;
    case Action::Right:
        return &PadState::dpadRight;
    case Action::Enter:
        return &PadState::south;
    case Action::Close:
        return &PadState::east;
    }
    return nullptr;
}

class OptionsScreen : public ReplayGameTest {
protected:
    void SetUp() override
    {
        ReplayGameTest::SetUp();
        keys->pad.connected = true;
        keys->pad.name = "Test Pad";
        // A few frames for the pad to be found, as it would be at a start.
        stepFrames(2);
    }

    void TearDown() override
    {
        hudTextDrawer = nullptr;
        leaveFullScreen();
        ReplayGameTest::TearDown();
    }

    // The file once the writer of the player's files has done what it was given.
    ParsedSettings fileNow()
    {
        waitForFileWrites();
        return parseSettings(readAll(settingsFile()));
    }

    // What a start does before the first game: the file, then the window.
    void keepSettingsFromNowOn()
    {
        loadKeptSettings();
        noteRunStart();
    }

    void tapKey(int key)
    {
        keys->tap(key);
        step();
    }

    // Down in one frame, let go in the next, in which it acts.
    void tapButton(bool PadState::*button)
    {
        keys->pad.*button = true;
        step();
        keys->pad.*button = false;
        step();
    }

    void act(const Device& device, Action action)
    {
        if (device.pad) {
            tapButton(buttonFor(action));
        } else {
            tapKey(keyFor(action));
        }
    }

    void chooseOptionRow(const Device& device, std::size_t row)
    {
        for (std::size_t i = 0; i < optionRows().size(); ++i) {
            act(device, Action::Up);
        }
        for (std::size_t i = 0; i < row; ++i) {
            act(device, Action::Down);
        }
    }
};

bool showsLine(const std::string& text)
{
    const CoverScreen* cover = shownCoverScreen();
    if (cover == nullptr) {
        return false;
    }
    for (const HudLine& line : cover->lines) {
        if (line.text == text) {
            return true;
        }
    }
    return false;
}

class OptionsFromEachDevice : public OptionsScreen, public ::testing::WithParamInterface<Device> {};

// Each row in its turn: reached from the top, changed, and in the game and
// the file in the very frame it changed, before a frame has shown it.
TEST_P(OptionsFromEachDevice, EveryRowIsReachedChangedAndKeptAtOnce)
{
    const Device& device = GetParam();
    keepSettingsFromNowOn();
    const struct {
        const char* label;
        Action change;
        std::function<bool()> gameHasIt;
        const char* shown;
        SettingKey key;
        const char* kept;
    } rows[] = {
        {"Sound", Action::Enter, [] { return !soundOn; }, "off", SettingKey::Sound, "off"},
        {"Volume", Action::Left, [] { return soundVolume == 90; }, "90 %", SettingKey::Volume, "90"},
        {"Mouse speed", Action::Right,
         [] { return runSteering().mouseSteeringPerPixel == defaultMouseSteeringPerPixel * 1.1f; }, "1.10",
         SettingKey::MouseSpeed, "1.10"},
        {"Pad dead zone", Action::Left, [] { return runSteering().padDeadZone == 0.15f; }, "0.15",
         SettingKey::PadDeadZone, "0.15"},
        {"Full screen", Action::Enter, [] { return glfwGetWindowMonitor(window) != nullptr; }, "on",
         SettingKey::FullScreen, "on"},
        {"Render scale", Action::Right, [] { return renderScaleChoice() == automaticRenderScale; }, "auto",
         SettingKey::RenderScale, "auto"},
        {"Frame-rate cap", Action::Right, [] { return frameCapOn(); }, "on - the display's own rate",
         SettingKey::FrameCap, "on"},
    };
    ASSERT_EQ(std::size(rows), optionRows().size());
    for (std::size_t row = 0; row < optionRows().size(); ++row) {
        SCOPED_TRACE(rows[row].label);
        ASSERT_STREQ(optionRows()[row].label, rows[row].label);
        act(device, Action::Open);
        ASSERT_TRUE(optionsScreenOpen());
        chooseOptionRow(device, row);
        EXPECT_FALSE(rows[row].gameHasIt());
        act(device, rows[row].change);
        EXPECT_TRUE(rows[row].gameHasIt());
        EXPECT_TRUE(showsLine(rows[row].shown));
        EXPECT_EQ(settingText(fileNow().values, rows[row].key), rows[row].kept);
        act(device, Action::Close);
        EXPECT_FALSE(optionsScreenOpen());
    }
    // Every change stands together, and nothing waits to be written at the end.
    waitForFileWrites();
    const std::string file = readAll(settingsFile());
    keepSettingsAtClose();
    waitForFileWrites();
    EXPECT_EQ(readAll(settingsFile()), file);
    for (std::size_t row = 0; row < optionRows().size(); ++row) {
        EXPECT_EQ(settingText(fileNow().values, rows[row].key), rows[row].kept) << rows[row].label;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, OptionsFromEachDevice,
                         ::testing::Values(Device{"Keyboard", false}, Device{"Pad", true}),
                         [](const ::testing::TestParamInfo<Device>& param) { return std::string(param.param.name); });


// ESC quits while it is down everywhere else; on the screen it closes it, once
// let go, however long it was held, and the game goes on.
TEST_F(OptionsScreen, EscClosesTheScreenAndQuitsOnlyOnceItIsClosed)
{
    tapKey(GLFW_KEY_O);
    ASSERT_TRUE(optionsScreenOpen());
    keys->press(GLFW_KEY_ESCAPE);
    stepFrames(5);
    EXPECT_TRUE(optionsScreenOpen());
    EXPECT_FALSE(glfwWindowShouldClose(window));
    keys->release(GLFW_KEY_ESCAPE);
    step();
    EXPECT_FALSE(optionsScreenOpen());
    stepFrames(3);
    EXPECT_FALSE(glfwWindowShouldClose(window));

    keys->press(GLFW_KEY_ESCAPE);
    step();
    EXPECT_TRUE(glfwWindowShouldClose(window)) << "closed, ESC quits again as it always has";
    keys->release(GLFW_KEY_ESCAPE);
}

TEST_F(OptionsScreen, ORunningGamePausesAsPWouldAndStaysPausedWhenTheScreenCloses)
{
    startGame();
    stepFrames(10);
    ASSERT_FALSE(gamePaused);
    tapKey(GLFW_KEY_O);
    EXPECT_TRUE(optionsScreenOpen());
    EXPECT_TRUE(gamePaused);
    tapKey(GLFW_KEY_O);
    EXPECT_FALSE(optionsScreenOpen());
    EXPECT_TRUE(gamePaused) << "back where it was opened: the game paused";
    tapKey(GLFW_KEY_P);
    EXPECT_FALSE(gamePaused);
}

// What the game and the other additions hold, where a key under the screen could change it.
struct GameValues {
    bool started, paused, ended, collisions, sound, help, table;
    int livesLeft;

    static GameValues now()
    {
        return {gameStarted, gamePaused,  gameEnded,        collisionDetection,
                soundOn,     showHelp,    tableViewShown(), ::lives};
    }
    bool operator==(const GameValues& o) const
    {
        return started == o.started && paused == o.paused && ended == o.ended && collisions == o.collisions &&
               sound == o.sound && help == o.help && table == o.table && livesLeft == o.livesLeft;
    }
};

std::ostream& operator<<(std::ostream& out, const GameValues& v)
{
    return out << "started " << v.started << ", paused " << v.paused << ", ended " << v.ended << ", collisions "
               << v.collisions << ", sound " << v.sound << ", help " << v.help << ", table " << v.table << ", lives "
               << v.livesLeft;
}

// On each screen the game can stand at, every key and button that acts
// there is pressed while the options are open; none of them acts, then or
// after the screen has closed.
TEST_F(OptionsScreen, NothingPressedUnderTheScreenActsOnTheGame)
{
    const struct {
        const char* where;
        std::function<void()> goThere;
    } places[] = {
        {"the title screen", [] {}},
        {"a paused game",
         [this] {
             startGame();
             tapKey(GLFW_KEY_P);
         }},
        {"the end screen", [this] { winTheGame(); }},
    };
    const int keysUnder[] = {GLFW_KEY_SPACE, GLFW_KEY_P, GLFW_KEY_C, GLFW_KEY_R,  GLFW_KEY_TAB,
                             GLFW_KEY_M,     GLFW_KEY_F1, GLFW_KEY_MINUS, GLFW_KEY_F11};
    bool PadState::*const buttonsUnder[] = {&PadState::south, &PadState::start, &PadState::back, &PadState::north,
                                            &PadState::west};
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        place.goThere();
        const GameValues before = GameValues::now();
        const int volumeBefore = soundVolume;
        tapKey(GLFW_KEY_O);
        ASSERT_TRUE(optionsScreenOpen());
        // The volume's row, where A and ENTER change nothing.
        tapKey(GLFW_KEY_DOWN);
        for (const int key : keysUnder) {
            keys->tap(key);
        }
        keys->pressButton(GLFW_MOUSE_BUTTON_LEFT);
        keys->releaseButton(GLFW_MOUSE_BUTTON_LEFT);
        step();
        for (bool PadState::*button : buttonsUnder) {
            tapButton(button);
        }
        EXPECT_EQ(GameValues::now(), before);
        tapKey(GLFW_KEY_ESCAPE);
        ASSERT_FALSE(optionsScreenOpen());
        stepFrames(3);
        EXPECT_EQ(GameValues::now(), before);
        EXPECT_EQ(soundVolume, volumeBefore);
        EXPECT_EQ(glfwGetWindowMonitor(window), nullptr);
        EXPECT_FALSE(glfwWindowShouldClose(window));
    }
}

// The game stands while the screen is open, so nothing puts the pointer back:
// its motion and a click there must not turn the cat or make it jump once the
// game goes on.
TEST_F(OptionsScreen, TheMouseUnderTheScreenNeitherSteersNorJumpsAfterwards)
{
    startGame();
    stepFrames(10);
    const float yaw = cameraYaw;
    tapKey(GLFW_KEY_O);
    ASSERT_TRUE(gamePaused);
    for (int frame = 0; frame < 10; ++frame) {
        keys->moveCursor(12.0, 3.0);
        step();
    }
    keys->pressButton(GLFW_MOUSE_BUTTON_LEFT);
    keys->releaseButton(GLFW_MOUSE_BUTTON_LEFT);
    step();
    tapKey(GLFW_KEY_ESCAPE);
    tapKey(GLFW_KEY_P);
    ASSERT_FALSE(gamePaused);
    // The first running frame after the screen.
    step();
    EXPECT_EQ(cameraYaw, yaw);
    EXPECT_FALSE(gameWorld->jumpWasHeld);
    // The mouse steers again at once.
    keys->moveCursor(10.0, 0.0);
    step();
    EXPECT_NE(cameraYaw, yaw);
}

struct DrawnText {
    std::string text;
    float x, y, scale;
    glm::vec3 colour;
};

std::vector<DrawnText> drawn;

void recordText(const std::string& text, float x, float y, float scale, const glm::vec3& colour)
{
    drawn.push_back({text, x, y, scale, colour});
}

const DrawnText* drawnText(const std::string& text)
{
    for (const DrawnText& entry : drawn) {
        if (entry.text == text) {
            return &entry;
        }
    }
    return nullptr;
}

// The title screen names the doors below its own lines, and only where its
// own lines show.
TEST_F(OptionsScreen, TheTitleNamesTheBestRunsAndTheOptionsBelowItsLines)
{
    hudTextDrawer = recordText;
    const auto frame = [this](int key) {
        if (key != GLFW_KEY_UNKNOWN) {
            keys->tap(key);
            step();
        }
        drawn.clear();
        step();
    };
    const std::string doors = titleDoorsLine().text;
    frame(GLFW_KEY_UNKNOWN);
    const DrawnText* line = drawnText(doors);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->x, static_cast<float>(windowWidth / 2 - 300));
    EXPECT_EQ(line->y, static_cast<float>(windowHeight / 2 - 200));
    EXPECT_EQ(line->scale, 0.4f);
    EXPECT_EQ(line->colour, glm::vec3(0.0f, 0.9f, 0.0f));
    const DrawnText* last = drawnText("Sammle alle Basketbaelle fuer mehr Punkte!!");
    ASSERT_NE(last, nullptr);
    EXPECT_LT(line->y, last->y);
    EXPECT_GT(line - last, 0) << "drawn after the title's own lines";

    const struct {
        const char* what;
        int key;
        bool shown;
    } steps[] = {
        {"the table of the best runs", GLFW_KEY_TAB, false},
        {"the title again", GLFW_KEY_TAB, true},
        {"the options", GLFW_KEY_O, false},
        {"the options closed", GLFW_KEY_ESCAPE, true},
        {"a started game", GLFW_KEY_SPACE, false},
    };
    for (const auto& next : steps) {
        SCOPED_TRACE(next.what);
        frame(next.key);
        EXPECT_EQ(drawnText(doors) != nullptr, next.shown);
        EXPECT_EQ(drawnText("MARROWGATE") != nullptr, next.shown);
    }
}

// Laid out from the middle of the window, the screen must fit the smallest
// window it is made for and read at the largest: every line inside the
// window and on the band.
TEST_F(OptionsScreen, EveryLineFitsOnTheBandAt800x600And1920x1080)
{
    ASSERT_NE(textRenderer, nullptr);
    const auto widthOf = [](const HudLine& line) {
        float width = 0.0f;
        for (const char c : line.text) {
            width += static_cast<float>(textRenderer->glyphs[c].advance >> 6) * line.scale;
        }
        return width;
    };
    constexpr float glyphHeight = 48.0f;
    for (const bool capped : {false, true}) {
        KeptSettings values;
        values.frameCap = capped;
        const CoverScreen cover = optionsScreenFor(values, optionRows().size() - 1);
        for (const glm::ivec2& size : {glm::ivec2(800, 600), glm::ivec2(1920, 1080)}) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
            const int bandBottom = size.y / 2 + cover.bandBottom;
            const int bandTop = size.y / 2 + cover.bandTop;
            EXPECT_GE(bandBottom, 0);
            EXPECT_LE(bandTop, size.y);
            for (const HudLine& line : cover.lines) {
                SCOPED_TRACE(line.text);
                const float x = static_cast<float>(size.x / 2 + line.offset.x);
                const float y = static_cast<float>(size.y / 2 + line.offset.y);
                EXPECT_GE(x, 0.0f);
                EXPECT_LE(x + widthOf(line), static_cast<float>(size.x));
                EXPECT_GE(y - 0.3f * glyphHeight * line.scale, static_cast<float>(bandBottom));
                EXPECT_LE(y + glyphHeight * line.scale, static_cast<float>(bandTop));
            }
        }
    }
}

TEST(OptionSteps, AValueGoesToTheNextGridPointAndStopsAtTheEnds)
{
    const struct {
        int value, direction, step, low, high, expected;
    } cases[] = {
        {100, -1, 10, 0, 100, 90},  {100, 1, 10, 0, 100, 100}, {0, -1, 10, 0, 100, 0},
        {73, -1, 10, 0, 100, 70},   {73, 1, 10, 0, 100, 80},   {25, 1, 10, 25, 300, 30},
        {30, -1, 10, 25, 300, 25},  {25, -1, 10, 25, 300, 25}, {295, 1, 10, 25, 300, 300},
        {137, 1, 10, 25, 300, 140}, {500, -1, 5, 5, 50, 45},   {-3, 1, 5, 5, 50, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(steppedOnGrid(c.value, c.direction, c.step, c.low, c.high), c.expected)
            << c.value << " " << (c.direction < 0 ? "down" : "up") << " by " << c.step << " in " << c.low << ".."
            << c.high;
    }
}

// The render scale's row climbs from 50 % to the picture as built and one
// step past it to the automatic choice, and comes back the same way.
TEST(OptionSteps, TheRenderScaleRowGoesFromHalfToFullAndThenToAuto)
{
    const OptionRow& row = *std::find_if(optionRows().begin(), optionRows().end(),
                                         [](const OptionRow& r) { return r.key == SettingKey::RenderScale; });
    const struct {
        int from, direction, expected;
    } cases[] = {
        {100, -1, 90}, {60, -1, 50}, {50, -1, 50}, {90, 1, 100}, {100, 1, automaticRenderScale},
        {automaticRenderScale, 1, automaticRenderScale}, {automaticRenderScale, -1, 100}, {75, -1, 70},
    };
    for (const auto& c : cases) {
        KeptSettings settings;
        settings.renderScale = c.from;
        row.step(settings, c.direction);
        EXPECT_EQ(settings.renderScale, c.expected) << c.from << (c.direction < 0 ? " left" : " right");
        EXPECT_EQ(row.shown(settings), renderScaleLabel(c.expected));
    }
}


// A run in which the options were opened plays back to the same end: the
// pause that O gave it is kept, and nothing pressed or moved under the screen
// is part of the run.
TEST_F(OptionsScreen, ARunThatOpenedTheOptionsPlaysBackToTheSameEnd)
{
    bool pausedUnderTheScreen = false;
    const RunEnding played = playToTheEnd([&](int frame) {
        climbAndSteer(frame);
        if (frame == 65) {
            keys->tap(GLFW_KEY_O);
        }
        if (frame > 66 && frame < 75) {
            pausedUnderTheScreen = gamePaused && optionsScreenOpen();
            keys->moveCursor(15.0, 2.0);
            keys->tap(frame % 2 == 0 ? GLFW_KEY_C : GLFW_KEY_SPACE);
        }
        if (frame == 75) {
            keys->tap(GLFW_KEY_ESCAPE);
        }
        if (frame == 80) {
            keys->tap(GLFW_KEY_P);
        }
    });
    ASSERT_TRUE(pausedUnderTheScreen);
    const std::string replay = newReplay({});
    letGoAndRestart();
    expectSameEnd(watchReplay(replay), played);
}

// In a replay the screen changes the watcher's own settings: the run plays on
// with the steering it was recorded with, to the same end; the watcher's new
// value is in the file at once and steers once the replay is left.
TEST_F(OptionsScreen, InAReplayTheScreenChangesOnlyTheWatchersOwnSettings)
{
    keepSettingsFromNowOn();
    const RunEnding played = playToTheEnd([this](int frame) { climbAndSteer(frame); });
    const std::string replay = newReplay({});
    letGoAndRestart();

    keys->tap(GLFW_KEY_TAB);
    step();
    ReplayGameTest::chooseRow(replay);
    keys->tap(GLFW_KEY_ENTER);
    stepFrames(30);
    ASSERT_EQ(replayProgress().phase, ReplayPhase::Playing);
    tapKey(GLFW_KEY_O);
    step();
    EXPECT_EQ(replayProgress().phase, ReplayPhase::Held) << "the screen holds the replay, as P would";
    const Device keyboard{"Keyboard", false};
    chooseOptionRow(keyboard, 2);
    tapKey(GLFW_KEY_RIGHT);
    EXPECT_EQ(settingText(fileNow().values, SettingKey::MouseSpeed), "1.10");
    tapKey(GLFW_KEY_ESCAPE);
    tapKey(GLFW_KEY_P);
    int frames = 0;
    while (!gameEnded && frames++ < 3000) {
        step();
    }
    expectSameEnd(endingAfter(replayProgress().frame), played);

    tapKey(GLFW_KEY_R);
    ASSERT_EQ(replayProgress().phase, ReplayPhase::None);
    EXPECT_EQ(runSteering().mouseSteeringPerPixel, defaultMouseSteeringPerPixel * 1.1f);
    EXPECT_EQ(settingText(fileNow().values, SettingKey::MouseSpeed), "1.10");
}

}  // namespace
