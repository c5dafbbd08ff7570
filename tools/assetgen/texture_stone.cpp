#include "noise.h"
#include "paint.h"
#include "textures.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

using namespace paint;

constexpr int size = 512;

// Water running down the wall: dark vertical streaks and a green film.
glm::vec3 wetWall(const glm::vec3& colour, const glm::vec2& uv) {
    const float streak = valueNoise(uv, 48, 3, 71u);
    const float film = fbm(uv, 3, 3, 4, 72u);
    glm::vec3 result = colour * (0.75f + 0.35f * streak);
    result = glm::mix(result, rgb(52, 66, 40), 0.45f * glm::smoothstep(0.5f, 0.75f, film));
    return result;
}

}  // namespace

// Courses of stone bricks in a running bond: 8 courses and 4 bricks per course
// per repeat, so a brick is about 1.06 x 0.53 units on the tunnel walls.
glm::vec3 brickWallColour(const glm::vec2& uv) {
    constexpr int courses = 8;
    constexpr int bricksPerCourse = 4;
    constexpr float mortar = 0.045f;  // in course heights
    const float row = uv.y * courses;
    const int course = static_cast<int>(std::floor(row));
    const float along = uv.x * bricksPerCourse + (course % 2 == 0 ? 0.0f : 0.5f);
    const int brick = static_cast<int>(std::floor(along)) % bricksPerCourse;
    // Distance to the joint, in course heights (a brick is two course heights long).
    const float edge = std::min(toGrid(row, 1.0f), 2.0f * toGrid(along, 1.0f));
    const float joint = 1.0f - glm::smoothstep(mortar, mortar + 0.04f, edge);

    const float tone = hash01(brick, course, 11u);
    glm::vec3 stone = glm::mix(rgb(96, 84, 72), rgb(128, 104, 86), tone);
    stone = glm::mix(stone, rgb(88, 92, 90), hash01(brick, course, 12u) * 0.6f);
    stone *= 0.8f + 0.35f * fbm(uv, 16, 16, 4, 13u);
    stone *= 0.8f + 0.2f * glm::smoothstep(0.0f, 0.25f, edge);  // worn, rounded edges
    const glm::vec3 groutColour = rgb(40, 38, 34) * (0.7f + 0.5f * valueNoise(uv, 64, 64, 14u));
    return wetWall(glm::mix(stone, groutColour, joint), uv);
}

Image paintBrickWall() {
    Image image(size, size);
    image.fill(brickWallColour);
    return image;
}

// Wet cobbles: rounded stones of mixed tone with dirt between them and darker,
// glossier puddles here and there.
glm::vec3 cobbleColour(const glm::vec2& uv) {
    const CellSample cell = cellNoise(uv, 8, 8, 21u, 0.75f);
    const float gap = cell.second - cell.nearest;
    const float stoneMask = glm::smoothstep(0.06f, 0.16f, gap);
    const float tone = hash01(cell.cell.x, cell.cell.y, 22u);
    glm::vec3 stone = glm::mix(rgb(92, 88, 82), rgb(130, 120, 104), tone);
    stone *= 0.75f + 0.35f * fbm(uv, 32, 32, 3, 23u);
    stone *= 0.85f + 0.3f * glm::clamp(1.0f - cell.nearest * 1.4f, 0.0f, 1.0f);  // domed tops
    const glm::vec3 dirt = rgb(46, 42, 30) * (0.7f + 0.6f * valueNoise(uv, 96, 96, 24u));
    glm::vec3 colour = glm::mix(dirt, stone, stoneMask);
    const float puddle = glm::smoothstep(0.55f, 0.68f, fbm(uv, 4, 4, 4, 25u));
    colour = glm::mix(colour, colour * rgb(120, 135, 150) * 1.1f, puddle * 0.8f);
    return colour;
}

Image paintCobbles() {
    Image image(size, size);
    image.fill(cobbleColour);
    return image;
}

// Murky green-brown water with slow swirls and a few flecks of scum.
Image paintDirtyWater() {
    Image image(size, size);
    image.fill([](const glm::vec2& uv) {
        const glm::vec2 warp(fbm(uv, 4, 4, 3, 31u), fbm(uv, 4, 4, 3, 32u));
        const glm::vec2 swirled = uv + 0.25f * (warp - 0.5f);
        const float body = fbm(swirled, 6, 6, 5, 33u);
        glm::vec3 colour = glm::mix(rgb(38, 52, 24), rgb(84, 92, 44), body);
        colour = glm::mix(colour, rgb(70, 56, 30), glm::smoothstep(0.55f, 0.8f, fbm(swirled, 3, 3, 3, 34u)) * 0.6f);
        const float ripple = std::sin((swirled.x + swirled.y * 0.3f) * 6.2831853f * 12.0f + body * 8.0f);
        colour *= 0.92f + 0.1f * ripple;
        const float scum = glm::smoothstep(0.8f, 0.9f, valueNoise(swirled, 80, 80, 35u));
        return glm::mix(colour, rgb(150, 150, 110), scum * 0.7f);
    });
    return image;
}

}  // namespace assetgen
