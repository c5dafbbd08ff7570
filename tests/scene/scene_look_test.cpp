// What a player sees, measured in real frames of the game: the start view
// has no hole below the horizon, every lamp lights the wall round it, the exit
// light reaches the door and its sign, and the black cat stands out from the
// floor behind it. The pictures are left in the build folder as look_*.png.
#include "app/camera.h"
#include "app/entry.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/pause.h"
#include "app/physics_world.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "render/frame_renderer.h"
#include "render/lights.h"
#include "scene/draw_obj.h"
#include "scene/frustum.h"
#include "support/body_placement.h"
#include "support/game_fixture.h"
#include "support/imported_model.h"
#include "support/window_png.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

using varn::scene::DrawObj;

// A frame read back from the window, rows bottom first as GL gives them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t* at(int x, int y) const
    {
        return &rgb[static_cast<std::size_t>((y * width + x) * 3)];
    }
    double luminance(int x, int y) const
    {
        const std::uint8_t* p = at(x, y);
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    }
    bool contains(const glm::vec2& pixel) const
    {
        return pixel.x >= 0.0f && pixel.y >= 0.0f && pixel.x < static_cast<float>(width) &&
               pixel.y < static_cast<float>(height);
    }
};

// The scene and texts of the current state, drawn as the main loop draws them.
Picture renderStill()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    uploadViewProjection();
    updateFrustum();
    renderFrame();
    glFinish();
    Picture picture;
    picture.width = windowWidth;
    picture.height = windowHeight;
    picture.rgb.resize(static_cast<std::size_t>(windowWidth * windowHeight * 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, windowWidth, windowHeight, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
    return picture;
}

// Where a world point lands in the window, in pixels from the lower left.
glm::vec2 pixelOf(const glm::vec3& world)
{
    const glm::vec4 clip = projectionMatrix * computeViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(windowWidth),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(windowHeight)};
}

// Mean luminance of the pixels onto which a patch of world points falls, each
// point taken as a 5 x 5 block so that single bricks and joints average out.
double meanLuminanceOf(const Picture& picture, const std::vector<glm::vec3>& points)
{
    double sum = 0.0;
    int count = 0;
    for (const glm::vec3& point : points) {
        const glm::vec2 centre = pixelOf(point);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const glm::vec2 pixel = centre + glm::vec2(dx, dy);
                if (picture.contains(pixel)) {
                    sum += picture.luminance(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
                    ++count;
                }
            }
        }
    }
    EXPECT_GT(count, 0) << "the patch is off screen";
    return count > 0 ? sum / count : 0.0;
}

// The player drawn or not, with or without its cap, for the life of the guard.
class PlayerLook {
public:
    PlayerLook(bool catShown, bool capShown)
        : savedCount(player->vertexCount), savedChildren(player->children)
    {
        if (!catShown) {
            player->vertexCount = 0;
        }
        if (!capShown) {
            player->children.clear();
        }
    }
    ~PlayerLook()
    {
        player->vertexCount = savedCount;
        player->children = savedChildren;
    }
    PlayerLook(const PlayerLook&) = delete;
    PlayerLook& operator=(const PlayerLook&) = delete;

private:
    GLint savedCount;
    std::vector<DrawObj*> savedChildren;
};

class SceneLook : public GameTest {
protected:
    // A paused game with the player standing at `origin` and the camera
    // behind it as it follows a running player. One frame is drawn first so
    // that the second has that place's lights and shadow.
    void standAt(const glm::vec3& origin)
    {
        gameStarted = true;
        pauseFor(PauseReason::Player);
        placeBody(*player, origin);
        // As if the player had run there: the near sections are worked out afresh.
        currentLevel->nearSections.clear();
        currentLevel->activeSections = currentLevel->allSections;
        cameraYaw = 0.0f;
        gameWorld->followPlayer();
        renderStill();
    }

    void save(std::string name) const
    {
        std::replace(name.begin(), name.end(), ' ', '_');
        saveWindowPng(MARROWGATE_RUNTIME_DIR "/../look_" + name + ".png", windowWidth, windowHeight);
    }
};

// ---------------------------------------------------------------- the start view

const glm::vec3 marker(1.0f, 0.0f, 1.0f);

bool isMarker(const std::uint8_t* p) { return p[0] == 255 && p[1] == 0 && p[2] == 255; }

// Pixels of the clear colour in the lower 40 % of the window, where the view
// looks down at the floor and walls: any that a text's letters do not cover
// is a hole in the scene. The frame is cleared to a marker colour that
// nothing in the scene produces.
int holesBelowTheHorizon(const Picture& picture)
{
    int holes = 0;
    for (int y = 0; y < picture.height * 2 / 5; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            holes += isMarker(picture.at(x, y)) ? 1 : 0;
        }
    }
    return holes;
}

TEST_F(SceneLook, TheStartViewShowsTheSceneBelowTheHorizonFromTheFirstFrame)
{
    glClearColor(marker.r, marker.g, marker.b, 1.0f);
    step();
    const Picture title = renderStill();
    save("title_holes");
    EXPECT_EQ(holesBelowTheHorizon(title), 0) << "title screen";

    keys->tap(GLFW_KEY_SPACE);
    step();
    ASSERT_TRUE(gameStarted);
    step();
    const Picture firstFrame = renderStill();
    save("first_frame_holes");
    EXPECT_EQ(holesBelowTheHorizon(firstFrame), 0) << "first frame of play";
}

// Distance in front of the eye of every pixel of the frame last drawn.
std::vector<float> eyeDepths()
{
    std::vector<float> depths(static_cast<std::size_t>(windowWidth * windowHeight));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, windowWidth, windowHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
    for (float& depth : depths) {
        const float ndc = 2.0f * depth - 1.0f;
        depth = 2.0f * projectionFar * projectionNear /
                (projectionFar + projectionNear - ndc * (projectionFar - projectionNear));
    }
    return depths;
}

TEST_F(SceneLook, TheFarEndOfTheTunnelFadesIntoTheClearColour)
{
    startGame();
    step();
    const Picture picture = renderStill();
    const std::vector<float> depths = eyeDepths();
    // The geometry that reaches the far plane (40) has faded into the clear
    // colour (0.1, 0.1, 0.1), so the tunnel does not end in a hard edge.
    int farAway = 0;
    int worst = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const float depth = depths[static_cast<std::size_t>(y * picture.width + x)];
            if (depth > 39.0f && depth < projectionFar * 0.999f) {
                const std::uint8_t* p = picture.at(x, y);
                worst = std::max({worst, std::abs(p[0] - 26), std::abs(p[1] - 26), std::abs(p[2] - 26)});
                ++farAway;
            }
        }
    }
    EXPECT_GT(farAway, 1000) << "the tunnel should reach the far plane";
    // The fog is worked out per vertex, so a long floor strip reaches it a few levels short.
    EXPECT_LE(worst, 8);
}

// ---------------------------------------------------------------- lamps on their walls

// How far the tube's walls stand from the middle of the tunnel.
float wallDistance()
{
    const Imported tube = import("../Models/section_tube.obj");
    float distance = 0.0f;
    for (std::size_t i = 0; i < tube.positions.size(); ++i) {
        if (std::abs(tube.normals[i].x) > 0.99f && tube.positions[i].y > 1.0f) {
            distance = std::max(distance, std::abs(tube.positions[i].x));
        }
    }
    return distance;
}

TEST_F(SceneLook, EveryKindOfLampLightsTheWallRoundIt)
{
    struct Case {
        const char* label;
        float lampZ;  // world z of the fitting and its lights
        float side;   // -1 left wall, +1 right wall
    };
    // The gate's spotlight, a left and a right spotlight and a wall lamp of the course.
    const std::vector<Case> cases = {
        {"gate spotlight", -17.0f, -1.0f},
        {"left spotlight", -68.0f, -1.0f},
        {"right spotlight", -119.0f, 1.0f},
        {"wall lamp", -153.0f, -1.0f},
    };
    const float wallX = wallDistance();
    for (const Case& lamp : cases) {
        SCOPED_TRACE(lamp.label);
        standAt({0.0f, 1.0f, lamp.lampZ + 8.0f});
        const Picture picture = renderStill();
        save(std::string("lamp_") + lamp.label);
        // Points of the wall below the fitting and beside it, all within 1.5
        // units of the light, and none behind the fitting seen from the camera.
        std::vector<glm::vec3> nearLamp;
        std::vector<glm::vec3> alongTheWall;
        for (const glm::vec2& offset : {glm::vec2(-1.2f, -0.6f), glm::vec2(-1.2f, 0.0f), glm::vec2(-1.2f, 0.6f),
                                       glm::vec2(-0.7f, 1.1f), glm::vec2(0.0f, 1.3f)}) {
            const glm::vec3 point(lamp.side * wallX, 5.0f + offset.x, lamp.lampZ + offset.y);
            nearLamp.push_back(point);
            alongTheWall.push_back(point - glm::vec3(0.0f, 0.0f, 6.0f));
        }
        const double lit = meanLuminanceOf(picture, nearLamp);
        const double unlit = meanLuminanceOf(picture, alongTheWall);
        std::cout << lamp.label << ": wall by the lamp " << lit << ", 6 units along " << unlit << std::endl;
        EXPECT_GT(lit, 2.0 * unlit);
    }
}

// ---------------------------------------------------------------- the exit

// Where the exit model's door leaf stands (section-local z: the deepest face
// toward the player within the doorway) and where the sign's face is.
struct ExitPlaces {
    float door = 0.0f;
    float sign = -1000.0f;
    float signBottom = 1000.0f;
    float signTop = -1000.0f;
};

ExitPlaces exitPlaces()
{
    ExitPlaces places;
    const Imported exit = import("../Models/exit.obj");
    for (std::size_t i = 0; i < exit.positions.size(); ++i) {
        const glm::vec3& p = exit.positions[i];
        if (exit.normals[i].z > 0.9f && std::abs(p.x) < 1.0f && p.y < 3.0f) {
            places.door = std::min(places.door, p.z);
        }
    }
    for (const glm::vec3& p : import("../Models/exit_shield.obj").positions) {
        places.sign = std::max(places.sign, p.z);
        places.signBottom = std::min(places.signBottom, p.y);
        places.signTop = std::max(places.signTop, p.y);
    }
    return places;
}

TEST_F(SceneLook, TheExitLightFallsOnTheDoorAndTheSign)
{
    const float exitStart = -442.0f;
    const ExitPlaces places = exitPlaces();
    standAt({0.0f, 1.0f, exitStart - 4.0f});
    const PlayerLook hidden(false, false);
    const Picture lit = renderStill();
    save("exit");

    std::vector<glm::vec3> door;
    std::vector<glm::vec3> sign;
    for (float x = -1.0f; x <= 1.01f; x += 0.5f) {
        for (float y = 0.5f; y <= 3.6f; y += 0.5f) {
            door.push_back({x, y, exitStart + places.door});
        }
        for (float y = places.signBottom + 0.3f; y <= places.signTop - 0.3f; y += 0.3f) {
            sign.push_back({x * 1.6f, y, exitStart + places.sign});
        }
    }
    const double doorLit = meanLuminanceOf(lit, door);
    const double signLit = meanLuminanceOf(lit, sign);

    // The same frame without the exit light's own share.
    PointLight* light = currentLevel->allSections.back()->getLights().front();
    const PointLight saved = *light;
    light->diffuse = glm::vec4(0.0f);
    light->specular = glm::vec4(0.0f);
    const Picture unlit = renderStill();
    *light = saved;
    const double doorUnlit = meanLuminanceOf(unlit, door);
    const double signUnlit = meanLuminanceOf(unlit, sign);
    std::cout << "door " << doorLit << " (without the exit light " << doorUnlit << "), sign " << signLit
              << " (without " << signUnlit << ")" << std::endl;
    EXPECT_GT(doorLit, 1.3 * doorUnlit);
    EXPECT_GT(signLit, 1.3 * signUnlit);
}

// ---------------------------------------------------------------- the cat

// Lightness (CIE L*, 0 black to 100 white) of a pixel: equal steps of it look
// equally different, also among the dark colours of the tunnel, where equal
// steps of the pixel values do not.
double lightness(const std::uint8_t* pixel)
{
    const auto linear = [](std::uint8_t value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126 * linear(pixel[0]) + 0.7152 * linear(pixel[1]) + 0.0722 * linear(pixel[2]);
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

TEST_F(SceneLook, TheBlackCatStandsOutFromTheFloorBehindIt)
{
    startGame();
    step();
    const Picture withCat = [] {
        const PlayerLook noCap(true, false);
        return renderStill();
    }();
    save("cat");
    const Picture floorOnly = [] {
        const PlayerLook nothing(false, false);
        return renderStill();
    }();

    // The cat's pixels are those it changes; behind each is the floor the
    // second picture shows there. A dark shape reads by its outline, so the
    // contrast figure is the mean difference in lightness between the cat's
    // outline (its pixels beside one of the floor's) and the floor behind it.
    const auto isCat = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < withCat.width && y < withCat.height &&
               !std::equal(withCat.at(x, y), withCat.at(x, y) + 3, floorOnly.at(x, y));
    };
    double outlineContrast = 0.0;
    int outline = 0;
    double catLightness = 0.0;
    int pixels = 0;
    for (int y = 0; y < withCat.height; ++y) {
        for (int x = 0; x < withCat.width; ++x) {
            if (!isCat(x, y)) {
                continue;
            }
            const double cat = lightness(withCat.at(x, y));
            catLightness += cat;
            ++pixels;
            if (!isCat(x - 1, y) || !isCat(x + 1, y) || !isCat(x, y - 1) || !isCat(x, y + 1)) {
                outlineContrast += std::abs(cat - lightness(floorOnly.at(x, y)));
                ++outline;
            }
        }
    }
    ASSERT_GT(pixels, 2000) << "the cat should fill a fair patch of the window";
    ASSERT_GT(outline, 200);
    outlineContrast /= outline;
    catLightness /= pixels;
    std::cout << "cat pixels " << pixels << " of lightness " << catLightness << "; contrast of its outline to the floor "
              << outlineContrast << std::endl;
    EXPECT_GT(outlineContrast, 15.0);
    EXPECT_LT(catLightness, 12.0) << "the cat should stay black";
}

}  // namespace
