/*
 * Checks the text screens that renderHud() draws from the game's global values. HudTest points
 * hudTextDrawer at a recorder, so lines are compared by wording, place, size and colour, with the
 * blend function noted at each call. HudOnScreen leaves that pointer null and supplies a real
 * TextRenderer through textRenderer, then saves the window as a picture and reads it back with
 * OCR. Both fixtures start from setPlayingState(), after which a case changes just the globals it
 * is about. Since those globals outlive a test, whatever setPlayingState() does not reset has to
 * be put back by the test that changed it.
 */
#include "render/hud.h"

#include "app/entry.h"
#include "app/game_rules.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/options.h"
#include "render/frame_renderer.h"
#include "render/hud_lines.h"
#include "render/shader_program.h"
#include "render/text_renderer.h"
#include "render/texture.h"
#include "scene/frustum.h"
#include "scores/score_keeping.h"
#include "support/gl_fixture.h"
#include "support/screen_capture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Colours are compared exactly, so the two reds are not interchangeable: red belongs to the lost
// end screen, brightRed to the crash notice.
const glm::vec3 green{0.0f, 0.9f, 0.0f};
const glm::vec3 red{0.9f, 0.0f, 0.0f};
const glm::vec3 orange{1.0f, 0.6f, 0.0f};
const glm::vec3 pink{1.0f, 0.4f, 0.4f};
const glm::vec3 brightRed{1.0f, 0.0f, 0.0f};
const glm::vec3 white{1.0f, 1.0f, 1.0f};

// One text call, either recorded from renderHud() or written down as an expectation. The blend
// fields are filled in recorded entries alone.
struct DrawnText {
    std::string text;
    float x = 0;
    float y = 0;
    float scale = 0;
    glm::vec3 colour{0.0f};
    GLint blendSource = 0;       // the blend function this text was drawn with
    GLint blendDestination = 0;

    // Leaves out the blend fields: expectations built with text() hold 0 there while recorded
    // entries hold what GL reported, so comparing them would make equal lines differ. Floats are
    // compared without tolerance because the positions are plain arithmetic on the window size.
    bool operator==(const DrawnText& other) const
    {
        return text == other.text && x == other.x && y == other.y && scale == other.scale && colour == other.colour;
    }
};

// GoogleTest finds this operator for DrawnText, also inside a vector, so a failed comparison lists
// readable lines instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const DrawnText& drawn)
{
    return os << "\"" << drawn.text << "\" at (" << drawn.x << ", " << drawn.y << ") scale " << drawn.scale
              << " colour (" << drawn.colour.r << ", " << drawn.colour.g << ", " << drawn.colour.b << ")";
}

DrawnText text(const std::string& content, float x, float y, float scale, const glm::vec3& colour)
{
    DrawnText drawn;
    drawn.text = content;
    drawn.x = x;
    drawn.y = y;
    drawn.scale = scale;
    drawn.colour = colour;
    return drawn;
}

// Shared by recordText(), which has no object to write to, and renderHudOnce(), which empties it
// first. The order is the order of drawing, which the tests rely on when they pick a line by
// index.
std::vector<DrawnText> drawn;

// Asks GL for the blend function at the moment of each call. The help block changes it within a
// frame, so a query after renderHud() would tell only how the last line was drawn.
void recordText(const std::string& content, float x, float y, float scale, const glm::vec3& colour)
{
    DrawnText entry = text(content, x, y, scale, colour);
    glGetIntegerv(GL_BLEND_SRC_RGB, &entry.blendSource);
    glGetIntegerv(GL_BLEND_DST_RGB, &entry.blendDestination);
    drawn.push_back(entry);
}

// Every value the screens read, set to a game in play with nothing showing but the HUD.
void setPlayingState()
{
    windowWidth = 1024;
    windowHeight = 768;
    gameStarted = true;
    gameEnded = false;
    gameWon = false;
    lives = 3;
    crashFrames = 0;
    basketballsCollected = 0;
    totalBasketballs = 12;
    // With the last crash and the last basketball at 0, both lie 100 seconds back, far beyond the
    // half second and the second their notices last.
    frameTime = 100.0;
    deltaTime = 1.0f / 60.0f;
    lastCrashTime = 0.0;
    lastCollectTime = 0.0;
    collisionDetection = true;
    showHelp = false;
    wireFrame = false;
    transparencyBlend = false;
    // mipMappingLabel is not reset here. A test that changes it has to restore it itself.
    textureSamplingQuality = 1;
    viewFrustumCulling = false;
    modelsCount = 0;
    forgetFinishedGame();
}

// Draws one frame and hands back a copy, so a result stays intact when the test renders another
// frame.
std::vector<DrawnText> renderHudOnce()
{
    drawn.clear();
    renderHud();
    return drawn;
}

// Recording needs no font or shader, but it does need a GL context, because recordText() and the
// blending tests query GL state. The base SetUp() therefore runs before the first GL call.
class HudTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        setPlayingState();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        hudTextDrawer = recordText;
    }
    void TearDown() override { hudTextDrawer = nullptr; }
};

// ---------------------------------------------------------------------------
// What is drawn where.

// Each screen, exactly: every line, where it stands, how large, in which colour.
TEST_F(HudTest, EachScreenDrawsItsLinesWhereTheyBelong)
{
    // One row of the table: set changes the globals from the playing state, lines is the whole
    // expected output in drawing order, and livesAfter confirms that drawing left the lives alone.
    struct Screen {
        const char* name;
        std::function<void()> set;
        std::vector<DrawnText> lines;
        int livesAfter;
    };
    const std::vector<Screen> screens{
        {"playing: lives and basketballs only",
         [] {
             lives = 2;
             basketballsCollected = 5;
         },
         {
             text("Leben: 2", 10, 30, 0.4f, pink),
             text("Basketballs: 5 / 12", 10, 10, 0.4f, orange),
         },
         2},
        {"the title over the HUD, in integer halves of an odd window",
         [] {
             // An odd size tells integer halves from exact ones: 1025 / 2 is 512 and the title
             // stands at 512 - 300 = 212, where a float half would give 212.5. Upwards it is 769 /
             // 2 = 384, plus 100 for the title's 484.
             gameStarted = false;
             windowWidth = 1025;  // W/2 = 512
             windowHeight = 769;  // H/2 = 384
         },
         {
             text("Leben: 3", 10, 30, 0.4f, pink),
             text("Basketballs: 0 / 12", 10, 10, 0.4f, orange),
             text("MARROWGATE", 212, 484, 1.0f, green),
             text("PRESS SPACE TO START THE GAME", 212, 434, 0.5f, green),
             text("USE ONLY THE MOUSE FOR NAVIGATION", 212, 384, 0.4f, green),
             text("F1 - HELP, ESC - ESCAPE", 212, 334, 0.4f, green),
             text("Sammle alle Basketbaelle fuer mehr Punkte!!", 212, 234, 0.5f, orange),
         },
         3},
        {"won with seven basketballs and two lives",
         [] {
             // The end screen replaces the two status lines instead of covering them. The total is
             // 7 * 50 + 2 * 100 = 550, and the columns are 512 - 180 = 332 and 512 - 150 = 362.
             gameEnded = true;
             gameWon = true;
             lives = 2;
             basketballsCollected = 7;
             windowWidth = 1025;
         },
         {
             text("YOU DID IT WOW", 332, 384, 1.0f, green),
             text("PRESS 'R' FOR A RETRY", 362, 354, 0.5f, green),
             text("gesammelte Basketballs: 7 * 50 = 350 Punkte", 332, 314, 0.4f, orange),
             text("verbleibende Leben:     2 * 100 = 200 Punkte", 332, 294, 0.4f, green),
             text("Highscore:         550 Punkte", 332, 254, 0.5f, white),
         },
         2},
        {"the help block from the top down",
         [] {
             // The block hangs from the top edge: the first line is at 768 - 20 = 748 and each
             // next one 20 lower, down to 748 - 7 * 20 = 608 for the frame rate, which is read
             // from deltaTime as 1 / (1 / 80) = 80.
             showHelp = true;
             deltaTime = 1.0f / 80.0f;
         },
         {
             text("Leben: 3", 10, 30, 0.4f, pink),
             text("Basketballs: 0 / 12", 10, 10, 0.4f, orange),
             text("F3 - WireFrame:off", 10, 748, 0.4f, white),
             text("F4 - Textur-Sampling-Quality: Bilinear", 10, 728, 0.4f, white),
             text("F5 - Mip Mapping-Quality: off", 10, 708, 0.4f, white),
             text("F8 - View Frustum Culling: off", 10, 688, 0.4f, white),
             text("F9 - Transparency: off", 10, 668, 0.4f, white),
             text("C - Collission detection:  on", 10, 648, 0.4f, white),
             text("Current Models Count: 0", 10, 628, 0.4f, white),
             text("Fps: 80", 10, 608, 0.4f, white),
         },
         3},
        {"the help block following every option",
         [] {
             // Puts each switch the other way round from the case before, so a line that ignored
             // its option would fail in one of the two.
             showHelp = true;
             wireFrame = true;
             textureSamplingQuality = 0;
             // The label is set directly because the line prints the label, not the mipmapping
             // level.
             mipMappingLabel = "Linear";
             viewFrustumCulling = true;
             transparencyBlend = true;
             collisionDetection = false;
             modelsCount = 8;
             deltaTime = 1.0f / 33.0f;
         },
         {
             text("Leben: 3", 10, 30, 0.4f, pink),
             text("Basketballs: 0 / 12", 10, 10, 0.4f, orange),
             text("F3 - WireFrame:on", 10, 748, 0.4f, white),
             text("F4 - Textur-Sampling-Quality: Nearest Neighbor", 10, 728, 0.4f, white),
             text("F5 - Mip Mapping-Quality: Linear", 10, 708, 0.4f, white),
             text("F8 - View Frustum Culling: on", 10, 688, 0.4f, white),
             text("F9 - Transparency: on", 10, 668, 0.4f, white),
             text("C - Collission detection:  off", 10, 648, 0.4f, white),
             text("Current Models Count: 8", 10, 628, 0.4f, white),
             text("Fps: 33", 10, 608, 0.4f, white),
         },
         3},
    };
    // The label of the mipmapping is kept as the program started with it.
    const std::string startLabel = mipMappingLabel;
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        // Starting each screen from the playing state keeps the rows independent of their order.
        // The blend function is GL state that setPlayingState() does not touch, so it is set
        // separately on the next line.
        setPlayingState();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        screen.set();
        EXPECT_EQ(renderHudOnce(), screen.lines);
        EXPECT_EQ(lives, screen.livesAfter);
        // EXPECT_EQ carries on after a mismatch, so this line is reached even when a screen is
        // wrong. An ASSERT above it would leave the changed label to later tests.
        mipMappingLabel = startLabel;
    }
}

TEST_F(HudTest, LosingTheLastLifeShowsTheDeductionOnceThenZero)
{
    // The frame in which the fourth life goes: the rules have ended the game
    // at -1 and taken the crash notice away.
    gameEnded = true;
    // A life count of -1 enters the sum as it stands: 3 * 50 - 1 * 100 = 50.
    lives = -1;
    basketballsCollected = 3;
    lastCrashTime = 0.0;
    EXPECT_EQ(renderHudOnce(), (std::vector<DrawnText>{
                                   text("GAME OVER", 362, 384, 1.0f, red),
                                   text("PRESS 'R' FOR A RETRY", 362, 354, 0.5f, red),
                                   text("gesammelte Basketballs: 3 * 50 = 150 Punkte", 332, 314, 0.4f, orange),
                                   text("verbleibende Leben:     -1 * 100 = -100 Punkte", 332, 294, 0.4f, green),
                                   text("Highscore:         50 Punkte", 332, 254, 0.5f, white),
                               }));
    EXPECT_EQ(lives, -1) << "the screens only read";

    // The next frame's rules run before its texts.
    applyLifeRules();
    // The rules have brought -1 up to 0 by now, so the deduction is gone and the total is the 150
    // points for the basketballs.
    const std::vector<DrawnText> next = renderHudOnce();
    ASSERT_EQ(next.size(), 5u);
    EXPECT_EQ(next[3].text, "verbleibende Leben:     0 * 100 = 0 Punkte");
    EXPECT_EQ(next[4].text, "Highscore:         150 Punkte");
}

// The five fixed lines of a won game come first, and the kept scores may add up to two more below
// them.
TEST_F(HudTest, KeptScoresFollowBelowTheScoreLines)
{
    gameEnded = true;
    gameWon = true;
    lives = 2;
    basketballsCollected = 7;
    // In kept, the first value tells whether there is an earlier record, the second gives its
    // points and the third announces a new one. A record of 0 points is still shown, unlike no
    // record at all, and the announcement stays at height 199 whether or not a line stands above
    // it.
    const struct {
        EndScreenScores kept;
        std::vector<DrawnText> below;
    } cases[] = {
        {{false, 0, false}, {}},
        {{false, 0, true}, {text("Neuer Rekord!!", 332, 199, 0.5f, orange)}},
        {{true, 600, false}, {text("Bisheriger Rekord: 600 Punkte", 332, 224, 0.4f, white)}},
        {{true, 0, true},
         {text("Bisheriger Rekord: 0 Punkte", 332, 224, 0.4f, white), text("Neuer Rekord!!", 332, 199, 0.5f, orange)}},
    };
    for (const auto& kept : cases) {
        // Each call has to replace what the call before it gave: the 600 points row must not still
        // show the new record of the row before.
        showEndScreenScores(kept.kept);
        const std::vector<DrawnText> lines = renderHudOnce();
        // Stops here on a wrong count, since the index 4 and the iterator begin() + 5 below are
        // valid only with at least five lines.
        ASSERT_EQ(lines.size(), 5u + kept.below.size());
        EXPECT_EQ(lines[4].text, "Highscore:         550 Punkte");
        EXPECT_EQ(std::vector<DrawnText>(lines.begin() + 5, lines.end()), kept.below);
    }
}

// Takes the label as the program set it, so it holds only while tests that run earlier put the
// label and the level back.
TEST_F(HudTest, MipMapLineReadsOffUntilTheFirstF5)
{
    // Program start: mipmapping is on at level 1, but the label only follows F5.
    ASSERT_EQ(mipMappingQuality, 1);
    showHelp = true;
    const std::vector<DrawnText> lines = renderHudOnce();
    ASSERT_GE(lines.size(), 5u);
    // Index 4 is the third help line: two status lines, then F3 and F4, come before it.
    EXPECT_EQ(lines[4].text, "F5 - Mip Mapping-Quality: off");
}

// Ages of the two events in seconds before the current frame. An age of 5.0 stands for an event
// whose notice is long over.
struct NoticeCase {
    const char* name;
    double sinceCrash;
    double sinceCollect;
    bool crashShown;
    bool yeahShown;
};

// GoogleTest calls this to show a parameter in its messages; without it the struct would appear as
// a dump of bytes.
void PrintTo(const NoticeCase& notice, std::ostream* os) { *os << notice.name; }

class HudNotices : public HudTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(HudNotices, ShowForTheirTime)
{
    const NoticeCase& notice = GetParam();
    // The clock stands at 100, so a crash 0.5 seconds old is at 99.5. Both numbers are exact in
    // binary, which lets the case test the limit itself and not a rounding of it.
    lastCrashTime = frameTime - notice.sinceCrash;
    lastCollectTime = frameTime - notice.sinceCollect;
    bool crashShown = false;
    bool yeahShown = false;
    for (const DrawnText& line : renderHudOnce()) {
        // Looks for the notices by their wording, because either, both or neither may follow the
        // status lines. The crash notice's x is left out here since it is random.
        if (line.text == "Crash!!") {
            crashShown = true;
            EXPECT_EQ(line.y, 384.0f);
            EXPECT_EQ(line.scale, 0.5f);
            EXPECT_EQ(line.colour, brightRed);
        }
        if (line.text == "Yeah!!") {
            yeahShown = true;
            EXPECT_EQ(line, text("Yeah!!", 462, 384, 0.5f, orange));
        }
    }
    EXPECT_EQ(crashShown, notice.crashShown);
    EXPECT_EQ(yeahShown, notice.yeahShown);
}

// The limits are exclusive: a crash shows at 0.49 seconds but not at 0.5, a basketball at 0.99 but
// not at 1.0. The last case makes sure that one notice does not suppress the other.
INSTANTIATE_TEST_SUITE_P(Cases, HudNotices,
                         ::testing::Values(NoticeCase{"JustCrashed", 0.0, 5.0, true, false},
                                           NoticeCase{"CrashNearlyHalfASecondAgo", 0.49, 5.0, true, false},
                                           NoticeCase{"CrashHalfASecondAgo", 0.5, 5.0, false, false},
                                           NoticeCase{"JustCollected", 5.0, 0.0, false, true},
                                           NoticeCase{"CollectedNearlyASecondAgo", 5.0, 0.99, false, true},
                                           NoticeCase{"CollectedASecondAgo", 5.0, 1.0, false, false},
                                           NoticeCase{"Both", 0.1, 0.1, true, true}),
                         [](const ::testing::TestParamInfo<NoticeCase>& param) {
                             // This becomes part of the test's name, where GoogleTest accepts only
                             // letters, digits and underscores, so the case names must do without
                             // blanks.
                             return std::string(param.param.name);
                         });

// An addition's notice (a saved screenshot) stands in the bottom right
// corner in exactly as many frames as its seconds hold at the frame rate,
// from the frame after the one it was given in, however the clock's sums of
// frame steps happen to round.
TEST_F(HudTest, ANoticeShowsInExactlyItsSecondsOfFrames)
{
    for (const int fps : {30, 50, 60, 75, 120, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " frames a second");
        frameTime = 100.0;
        // The clock runs on between the four notices, so each starts from a different accumulated
        // sum and meets different rounding.
        for (int notice = 0; notice < 4; ++notice) {
            showNotice("Screenshot: shot.png", 3.0);
            int frames = 0;
            // Runs for four seconds, one longer than the notice, so that it is seen to end and is
            // over before the next one is given.
            for (int frame = 0; frame < 4 * fps; ++frame) {
                // The clock moves before the frame is drawn, so frame 0 is the first one after the
                // notice was given. At 60 frames a second, frames 0 to 179 show it and frame 180
                // does not.
                frameTime += 1.0 / fps;
                const std::vector<DrawnText> lines = renderHudOnce();
                // Two status lines are always there in play, so a third line is the notice.
                const bool shown = lines.size() == 3u;
                if (shown) {
                    EXPECT_EQ(lines[2], text("Screenshot: shot.png", 604, 20, 0.4f, white));
                }
                EXPECT_EQ(shown, frame < 3 * fps) << "frame " << frame + 1 << " after the notice";
                frames += shown ? 1 : 0;
            }
            EXPECT_EQ(frames, 3 * fps);
        }
    }
    clearNotice();
}

// Seeds the generator, notes its first two values and seeds it again, so the test knows in advance
// which number the notice will draw.
TEST_F(HudTest, CrashJittersWithOneValueOfTheSharedGeneratorPerFrame)
{
    lastCrashTime = frameTime;
    for (const unsigned seed : {1u, 7u, 12345u}) {
        std::srand(seed);
        const int first = std::rand();
        const int second = std::rand();
        std::srand(seed);
        const std::vector<DrawnText> lines = renderHudOnce();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2].text, "Crash!!");
        // The remainder lies between 0 and 39, so the notice moves between x = 423 and x = 462 in
        // a window 1024 wide.
        EXPECT_EQ(lines[2].x, static_cast<float>(512 - first % 40 - 50));
        // If the notice took no value this would return first, and if it took two it would return
        // the third.
        EXPECT_EQ(std::rand(), second) << "the notice takes exactly one value per frame";
    }
}

// ---------------------------------------------------------------------------
// Blending: the screens draw with source alpha, and the help block leaves
// additive blending behind while the transparency option is on.

struct BlendCase {
    // The blend function is given before the frame and expected after it, with the flags that
    // choose which screens are drawn.
    const char* name;
    bool started;
    bool ended;
    bool help;
    bool transparency;
    GLenum sourceBefore, destinationBefore;
    GLenum sourceAfter, destinationAfter;
};

void PrintTo(const BlendCase& blend, std::ostream* os) { *os << blend.name; }

class HudBlending : public HudTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(HudBlending, LeavesTheBlendFunctionForTheNextScene)
{
    const BlendCase& blend = GetParam();
    gameStarted = blend.started;
    gameEnded = blend.ended;
    showHelp = blend.help;
    transparencyBlend = blend.transparency;
    // Blending starts switched off so that the test can tell a screen that turns it on from one
    // that merely finds it on.
    glDisable(GL_BLEND);
    glBlendFunc(blend.sourceBefore, blend.destinationBefore);

    const std::vector<DrawnText> lines = renderHudOnce();

    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(source, static_cast<GLint>(blend.sourceAfter));
    EXPECT_EQ(destination, static_cast<GLint>(blend.destinationAfter));
    // Title, end screen and help each switch blending on. The plain HUD leaves both the switch and
    // the function as it found them.
    const bool setsBlending = !blend.started || blend.ended || blend.help;
    EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, setsBlending);
    for (const DrawnText& line : lines) {
        // Help lines are always drawn with source alpha; the status lines after them
        // with whatever the help block left.
        if (line.text.size() > 1 && line.text[0] == 'F' && std::isdigit(static_cast<unsigned char>(line.text[1])) != 0) {
            EXPECT_EQ(line.blendSource, GL_SRC_ALPHA) << line;
        }
        // The frame rate is the last help line, drawn after the block has set its final blend
        // function. With transparency on, that is GL_ONE and no longer GL_SRC_ALPHA.
        if (line.text.rfind("Fps", 0) == 0) {
            EXPECT_EQ(line.blendSource, static_cast<GLint>(blend.sourceAfter)) << line;
        }
    }
    glEnable(GL_BLEND);
}

// Apart from the plain HUD, which must change nothing, each case starts with the function opposite
// to the one it expects, so a screen that set nothing would fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, HudBlending,
    ::testing::Values(
        BlendCase{"HudKeepsAdditive", true, false, false, true, GL_ONE, GL_ONE, GL_ONE, GL_ONE},
        BlendCase{"TitleResetsToAlpha", false, false, false, true, GL_ONE, GL_ONE, GL_SRC_ALPHA,
                  GL_ONE_MINUS_SRC_ALPHA},
        BlendCase{"EndScreenResetsToAlpha", true, true, false, true, GL_ONE, GL_ONE, GL_SRC_ALPHA,
                  GL_ONE_MINUS_SRC_ALPHA},
        BlendCase{"HelpWithTransparencyLeavesAdditive", true, false, true, true, GL_SRC_ALPHA,
                  GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE},
        BlendCase{"HelpWithoutTransparencyLeavesAlpha", true, false, true, false, GL_ONE, GL_ONE, GL_SRC_ALPHA,
                  GL_ONE_MINUS_SRC_ALPHA}),
    [](const ::testing::TestParamInfo<BlendCase>& param) { return std::string(param.param.name); });

// Whatever the screens show, with or without a text renderer, they leave the
// game as they found it: the values they show are the rules' to change.
TEST_F(HudTest, TheScreensChangeNothingOfTheGame)
{
    // A snapshot of the values the rules own. The times are compared exactly, because a value
    // nobody wrote keeps every bit.
    struct GameValues {
        bool started, ended, won;
        int lives, basketballs, hits;
        double crashed, collected;
        bool operator==(const GameValues& other) const
        {
            return started == other.started && ended == other.ended && won == other.won && lives == other.lives &&
                   basketballs == other.basketballs && hits == other.hits &&
                   crashed == other.crashed && collected == other.collected;
        }
    };
    const auto now = [] {
        return GameValues{gameStarted, gameEnded, gameWon, lives, basketballsCollected, crashFrames,
                          lastCrashTime, lastCollectTime};
    };
    const std::vector<std::pair<const char*, std::function<void()>>> screens{
        {"game over at -1, just crashed",
         [] {
             gameEnded = true;
             lives = -1;
             lastCrashTime = frameTime;
         }},
        {"won, just crashed",
         [] {
             gameEnded = true;
             gameWon = true;
             lastCrashTime = frameTime - 0.1;
         }},
        {"crash and basketball notices with help",
         [] {
             lastCrashTime = frameTime - 0.2;
             lastCollectTime = frameTime - 0.5;
             crashFrames = 3;
             showHelp = true;
         }},
        {"title", [] { gameStarted = false; }},
    };
    for (const bool withRenderer : {true, false}) {
        for (const auto& [name, set] : screens) {
            SCOPED_TRACE(std::string(name) + (withRenderer ? "" : ", without a text renderer"));
            setPlayingState();
            // In the second round both ways of drawing are missing, and renderHud() has to get
            // through each screen without either.
            hudTextDrawer = withRenderer ? recordText : nullptr;
            textRenderer = nullptr;
            set();
            // Taken after set(), so that the case's own changes are not mistaken for changes by
            // the screens.
            const GameValues before = now();
            renderHud();
            EXPECT_TRUE(now() == before);
        }
    }
}

// ---------------------------------------------------------------------------
// Readable on screen: the real renderer draws each screen into the hidden
// window and OCR reads it back. Set MARROWGATE_SCREENSHOT_DIR to keep the images.

// One screen set up as the game would have it, and what a player must read on it.
struct ScreenReading {
    // Serves as test name too, hence the underscores in place of blanks.
    const char* name;  // also the name of the kept picture
    std::function<void()> set;
    std::vector<std::string> reads;
};

void PrintTo(const ScreenReading& screen, std::ostream* os) { *os << screen.name; }

// Owns the shader program, the text renderer and the picture directory for one reading. Only the
// raw pointer textRenderer makes the renderer visible to the HUD, so it must not outlast the
// fixture.
class HudOnScreen : public GlTest, public ::testing::WithParamInterface<ScreenReading> {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        setPlayingState();
        hudTextDrawer = nullptr;
        // The paths are relative, so the tests have to run from a directory that has Shader as its
        // sibling.
        program = std::make_unique<ShaderProgram>("../Shader/text.vert", "../Shader/text.frag", "");
        // Needs the window size from setPlayingState() above; the viewport in screenText() uses
        // the same size, so text coordinates are window pixels.
        uploadTextProjection(*program, windowWidth, windowHeight);
        renderer = std::make_unique<TextRenderer>(program.get());
        // Catches what loadGlyphs() prints and shows it only if the glyph count is wrong. The old
        // buffer has to be back in std::cout before quiet is destroyed, or later output would go
        // to a dead buffer.
        std::ostringstream quiet;
        std::streambuf* const previous = std::cout.rdbuf(quiet.rdbuf());
        renderer->loadGlyphs();
        std::cout.rdbuf(previous);
        ASSERT_EQ(renderer->glyphs.size(), 128u) << quiet.str();
        textRenderer = renderer.get();

        const char* const keep = std::getenv("MARROWGATE_SCREENSHOT_DIR");
        // The process id keeps test runs that go on at the same time out of each other's pictures.
        directory = keep != nullptr ? fs::path(keep) : fs::temp_directory_path() / ("marrowgate-hud-" + std::to_string(getpid()));
        fs::create_directories(directory);
        // Only the temporary directory is deleted afterwards. One named by the environment
        // variable belongs to the user and may hold other files.
        removeDirectory = keep == nullptr;
    }

    void TearDown() override
    {
        // Cleared first, because the renderer it points to is destroyed together with the fixture.
        textRenderer = nullptr;
        if (removeDirectory) {
            fs::remove_all(directory);
        }
    }

    // Draws the frame's texts the way the game does (depth test and blending
    // on, over the clear colour) and returns what OCR reads in the screenshot.
    std::string screenText(const std::string& name)
    {
        glViewport(0, 0, windowWidth, windowHeight);
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderHud();
        // Waits until GL has carried out all drawing before the window is saved.
        glFinish();
        const std::string path = (directory / (name + ".png")).string();
        EXPECT_TRUE(saveWindowPng(path, windowWidth, windowHeight)) << path;
        return readTextOnScreen(path);
    }

    std::unique_ptr<ShaderProgram> program;
    // Declared after program so that it is destroyed before it: the renderer was given a raw
    // pointer to the program.
    std::unique_ptr<TextRenderer> renderer;
    fs::path directory;
    bool removeDirectory = true;
};

TEST_P(HudOnScreen, ReadsEveryLine)
{
    const ScreenReading& screen = GetParam();
    screen.set();
    const std::string read = screenText(screen.name);
    for (const std::string& expected : screen.reads) {
        // Blanks are taken out of the expected line because the width of a gap does not survive
        // the reading. That is why the readings may say "Highscore: 550 Punkte" although the
        // screen draws a wide gap after the colon.
        EXPECT_NE(read.find(withoutBlanks(expected)), std::string::npos) << "\"" << expected << "\" in: " << read;
    }
}

// The readings name the lines a player needs from each screen and not every line; exact wording
// and places are left to the recorded tests.
INSTANTIATE_TEST_SUITE_P(
    Screens, HudOnScreen,
    ::testing::Values(
        ScreenReading{"title", [] { gameStarted = false; },
                      {"MARROWGATE", "PRESS SPACE TO START THE GAME", "USE ONLY THE MOUSE FOR NAVIGATION",
                       "F1 - HELP, ESC - ESCAPE", "Sammle alle Basketbaelle fuer mehr Punkte!!",
                       "Basketballs: 0 / 12"}},
        ScreenReading{"hud", [] {}, {"Leben: 3", "Basketballs: 0 / 12"}},
        ScreenReading{"help",
                      [] {
                          showHelp = true;
                          deltaTime = 1.0f / 80.0f;
                      },
                      {"F3 - WireFrame:off", "F4 - Textur-Sampling-Quality: Bilinear",
                       "F5 - Mip Mapping-Quality: off", "F8 - View Frustum Culling: off", "F9 - Transparency: off",
                       "C - Collission detection: on", "Current Models Count: 0", "Fps: 80"}},
        ScreenReading{"game_over",
                      [] {
                          gameEnded = true;
                          lives = -1;
                          basketballsCollected = 3;
                      },
                      {"GAME OVER", "PRESS 'R' FOR A RETRY", "Highscore: 50 Punkte"}},
        ScreenReading{"won",
                      [] {
                          gameEnded = true;
                          gameWon = true;
                          lives = 2;
                          basketballsCollected = 7;
                      },
                      {"YOU DID IT WOW", "PRESS 'R' FOR A RETRY", "gesammelte Basketballs: 7 * 50 = 350 Punkte",
                       "verbleibende Leben: 2 * 100 = 200 Punkte", "Highscore: 550 Punkte"}},
        ScreenReading{"game_over_kept",
                      [] {
                          gameEnded = true;
                          lives = -1;
                          basketballsCollected = 3;
                          // The flags are given by hand to fit the sums: 3 * 50 - 100 = 50 stays
                          // below the kept 550, so no new record is announced.
                          showEndScreenScores(EndScreenScores{true, 550, false});
                      },
                      {"GAME OVER", "Highscore: 50 Punkte", "Bisheriger Rekord: 550 Punkte"}},
        ScreenReading{"won_kept",
                      [] {
                          gameEnded = true;
                          gameWon = true;
                          lives = 2;
                          basketballsCollected = 7;
                          // Here 550 beats the kept 450, so both the old record and the
                          // announcement must be readable, one below the other.
                          showEndScreenScores(EndScreenScores{true, 450, true});
                      },
                      {"YOU DID IT WOW", "Highscore: 550 Punkte", "Bisheriger Rekord: 450 Punkte",
                       "Neuer Rekord!!"}}),
    [](const ::testing::TestParamInfo<ScreenReading>& param) { return std::string(param.param.name); });

}  // namespace
