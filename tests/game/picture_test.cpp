// What a player sees, held still: the real game on a fixed course, stepped
// with scripted input and the exact clock, photographed at fixed points and
// compared with the reference pictures in tests/pictures/. A change that only
// makes a frame cheaper passes; one that a player could see fails, and leaves
// the picture it got and a difference picture in the build folder's
// pictures/. scripts/remake-pictures.sh makes new references on purpose.
#include "app/entry.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/options.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "render/lights.h"
#include "render/shader_program.h"
#include "render_scale/scale_choice.h"
#include "scene/draw_obj.h"
#include "support/body_placement.h"
#include "support/game_fixture.h"
#include "support/headway_pilot.h"
#include "support/picture_compare.h"
#include "support/temp_dir.h"
#include "support/window_png.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <utility>

namespace {

// A picture passes when at most this share of its pixels is further off than
// this in some channel. The renderer draws the same bytes run after run, so
// the slack is only for ways of drawing that round differently here and
// there; the tests at the end show that a missing shadow and a moved lamp
// stay well outside it.
constexpr int channelTolerance = 8;
constexpr double shareTolerance = 0.005;

const std::string referenceFolder = MARROWGATE_SOURCE_DIR "/tests/pictures/";
const std::string failureFolder =
    std::filesystem::path(MARROWGATE_RUNTIME_DIR "/../pictures/").lexically_normal().string();

bool remakingReferences() { return std::getenv("MARROWGATE_REMAKE_PICTURES") != nullptr; }

bool withinTolerance(const PictureDifference& difference) { return difference.shareOff() <= shareTolerance; }

// Water and barrels by turns, from the first generated section on: every
// kind of section shows up lit and unlit.
int drawsMade = 0;
int alternatingDraw() { return drawsMade++ % 2; }

// Where on the course a picture is taken: the first frame after the player's
// body has passed this z.
struct CoursePoint {
    const char* name;
    float playerZ;
};

// The cat in the gate spotlight's beam, its shadow on the floor beside it.
constexpr CoursePoint gate{"gate_spotlight", -19.5f};
constexpr CoursePoint laterPoints[] = {
    {"basketball", -45.0f},  // a ball right ahead, above the cat
    {"barrels", -61.5f},     // a barrel beside the cat under a spotlight
    {"water_gap", -71.0f},   // the cat at the edge of a water gap
    {"exit", -440.0f},       // the exit wall ahead
};

class Pictures : public GameTest {
protected:
    void SetUp() override
    {
        drawsMade = 0;
        courseDraw = alternatingDraw;
        // The spin of balls and cap adds up over the whole process.
        varn::scene::spinAngle = 0.0f;
        GameTest::SetUp();
        pilot = std::make_unique<HeadwayPilot>(*keys);
    }

    void TearDown() override
    {
        pilot.reset();
        GameTest::TearDown();
        courseDraw = randomCourseDraw;
    }

    Picture picture() const { return readWindowPicture(windowWidth, windowHeight); }

    // The title over the scene: the second frame, the first with a shadow.
    Picture title()
    {
        stepFrames(2);
        return picture();
    }

    // Collisions off, so no crash notice jitters at random; started; F1 on
    // for one picture and off again.
    Picture startWithHelp()
    {
        keys->tap(GLFW_KEY_C);
        startGame();
        keys->tap(GLFW_KEY_F1);
        step();
        step();
        const Picture help = picture();
        keys->tap(GLFW_KEY_F1);
        step();
        return help;
    }

    Picture runTo(const CoursePoint& point)
    {
        while (bodyOrigin(*player).z > point.playerZ && !gameEnded) {
            pilot->fly(bodyOrigin(*player).z);
            step();
        }
        return picture();
    }

    // The run that every picture of the gate comes from.
    Picture gatePicture()
    {
        title();
        startWithHelp();
        return runTo(gate);
    }

    std::unique_ptr<HeadwayPilot> pilot;
};

std::optional<Picture> reference(const std::string& name) { return loadPng(referenceFolder + name + ".png"); }

void keepForALook(const std::string& name, const Picture& actual, const Picture& expected)
{
    std::filesystem::create_directories(failureFolder);
    savePng(actual, failureFolder + name + ".png");
    savePng(differencePicture(actual, expected, channelTolerance), failureFolder + name + ".difference.png");
}

// FNV-1a over every byte: two pictures with the same fingerprint are, for
// all practical purposes, the same bytes.
std::uint64_t fingerprint(const Picture& picture)
{
    std::uint64_t hash = 1469598103934665603ULL;
    for (const std::uint8_t byte : picture.rgb) {
        hash = (hash ^ byte) * 1099511628211ULL;
    }
    return hash;
}

void checkAgainstReference(const std::string& name, const Picture& actual)
{
    SCOPED_TRACE(name);
    if (remakingReferences()) {
        ASSERT_TRUE(savePng(actual, referenceFolder + name + ".png")) << referenceFolder;
        return;
    }
    const std::optional<Picture> expected = reference(name);
    ASSERT_TRUE(expected) << "no reference picture " << referenceFolder << name
                          << ".png; scripts/remake-pictures.sh makes them";
    const PictureDifference difference = comparePictures(actual, *expected, channelTolerance);
    if (!withinTolerance(difference)) {
        keepForALook(name, actual, *expected);
    }
    // For a change meant to be invisible: it should leave this at 0, or,
    // where the references came from another machine, leave the count and
    // the picture's fingerprint as the build before the change had them.
    std::cout << name << ": " << comparePictures(actual, *expected, 0).pixelsOff
              << " pixels differ from the reference at all; fingerprint " << std::hex << fingerprint(actual)
              << std::dec << "\n";
    EXPECT_TRUE(withinTolerance(difference))
        << difference.pixelsOff << " pixels (" << 100.0 * difference.shareOff() << " %) are more than "
        << channelTolerance << "/255 off; see " << failureFolder << name << ".png and .difference.png";
}

TEST_F(Pictures, TheGameLooksAsItsReferencePicturesAtFixedPointsOfTheCourse)
{
    checkAgainstReference("title", title());
    checkAgainstReference("help", startWithHelp());
    checkAgainstReference(gate.name, runTo(gate));
    for (const CoursePoint& point : laterPoints) {
        checkAgainstReference(point.name, runTo(point));
    }
    EXPECT_FALSE(gameEnded) << "the last picture is taken before the end of the course";
}

// The pixels of a region that are pure white: the cores of the help block's
// glyphs, which a picture spread from fewer pixels would blur.
std::vector<std::size_t> whitePixels(const Picture& picture, int x0, int y0, int x1, int y1)
{
    std::vector<std::size_t> white;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::size_t at = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                        static_cast<std::size_t>(x));
            if (picture.rgb[at] == 255 && picture.rgb[at + 1] == 255 && picture.rgb[at + 2] == 255) {
                white.push_back(at);
            }
        }
    }
    return white;
}

// At half the scale the scene is drawn on a quarter of the pixels and spread
// over the window; the texts are drawn over it at the window's size, so the
// help block's option lines are the very glyphs of the picture at 100 %. The
// gate has a reference of its own, and it is not the picture at 100 %.
TEST_F(Pictures, AtHalfTheScaleTheSceneIsSpreadAndTheTextStaysSharp)
{
    setRenderScaleChoice(50);
    title();
    const Picture help = startWithHelp();
    const std::optional<Picture> fullHelp = reference("help");
    ASSERT_TRUE(fullHelp);
    // The five option lines, from the top of the window (rows count from the
    // bottom) down to the fifth line's baseline.
    const int top = windowHeight;
    const std::vector<std::size_t> sharp = whitePixels(*fullHelp, 0, top - 100, 450, top);
    EXPECT_GT(sharp.size(), 1000u);
    EXPECT_EQ(whitePixels(help, 0, top - 100, 450, top), sharp);

    const Picture scaledGate = runTo(gate);
    checkAgainstReference("gate_spotlight_50", scaledGate);
    const std::optional<Picture> fullGate = reference(gate.name);
    ASSERT_TRUE(fullGate);
    EXPECT_FALSE(withinTolerance(comparePictures(scaledGate, *fullGate, channelTolerance)));
}

// The options screen over the title, as O opens it: the band, every row with
// its value, and the keys it names.
TEST_F(Pictures, TheOptionsScreenOverTheTitleLooksAsItsReference)
{
    title();
    keys->tap(GLFW_KEY_O);
    step();
    step();
    checkAgainstReference("options", picture());
}

// The tolerance is only worth something if changes a player would notice
// stay outside it. Each case spoils one thing from the start of the game and
// expects the gate picture to be rejected.
struct Spoiler {
    const char* name;
    const char* what;
    std::function<std::shared_ptr<void>()> apply;  // returns what undoes it
};

void PrintTo(const Spoiler& spoiler, std::ostream* out) { *out << spoiler.what; }

// A depth program that writes nothing leaves the shadow map empty: no shadow
// anywhere, everything else as before.
std::shared_ptr<void> leaveOutTheShadow()
{
    auto folder = std::make_shared<TempDir>();
    const std::string fragment = folder->write("nothing.frag", "#version 330 core\n"
                                                               "out vec4 fragColor;\n"
                                                               "void main() { discard; }\n");
    auto empty = std::make_shared<ShaderProgram>("../Shader/depthshader.vert", fragment, "");
    std::swap(depthProgram->program, empty->program);
    return std::shared_ptr<void>(nullptr, [folder, empty](void*) { std::swap(depthProgram->program, empty->program); });
}

// The gate's fill lamp, a light that casts no shadow, one unit out from the wall.
std::shared_ptr<void> moveTheGateLamp()
{
    PointLight* lamp = currentLevel->allSections[1]->getLights()[1];
    lamp->position.x += 1.0f;
    return nullptr;
}

class SpoiledPictures : public Pictures, public ::testing::WithParamInterface<Spoiler> {};

TEST_P(SpoiledPictures, FallOutsideTheTolerance)
{
    if (remakingReferences()) {
        GTEST_SKIP() << "references are being remade";
    }
    const std::optional<Picture> expected = reference(gate.name);
    ASSERT_TRUE(expected);
    const std::shared_ptr<void> undo = GetParam().apply();
    const PictureDifference difference = comparePictures(gatePicture(), *expected, channelTolerance);
    EXPECT_FALSE(withinTolerance(difference))
        << GetParam().what << ": only " << difference.pixelsOff << " pixels (" << 100.0 * difference.shareOff()
        << " %) are more than " << channelTolerance << "/255 off";
}

INSTANTIATE_TEST_SUITE_P(Gate, SpoiledPictures,
                         ::testing::Values(Spoiler{"ShadowLeftOut", "shadow left out", leaveOutTheShadow},
                                           Spoiler{"LampMoved", "gate lamp moved", moveTheGateLamp}),
                         [](const ::testing::TestParamInfo<Spoiler>& param) { return std::string(param.param.name); });

}  // namespace
