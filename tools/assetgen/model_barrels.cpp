#include "layout.h"
#include "models.h"
#include "shapes.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

namespace assetgen {

namespace {

using namespace layout;

constexpr int segments = 18;
constexpr float endRadius = 0.96f;  // the staves bulge out to barrelRadius half way up
constexpr float lidInset = 0.07f;   // the staves stand proud of the lid
constexpr float chime = 0.06f;

// The staves' texture runs twice round the barrel; its height covers the barrel once.
const UvRect staves{{0.0f, 0.0f}, {2.0f, 1.0f}};

std::vector<ProfilePoint> bulge() {
    std::vector<ProfilePoint> profile;
    constexpr int rings = 6;
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / rings;
        const float radius = endRadius + (barrelRadius - endRadius) * std::sin(glm::pi<float>() * t);
        profile.push_back({radius, barrelHeight * t, t});
    }
    return profile;
}

}  // namespace

Mesh buildBarrel(float x) {
    Mesh mesh;
    addLathe(mesh, bulge(), segments, staves);
    // The top edge: over the rim and down the inside of the staves to the lid.
    const float inner = endRadius - chime;
    addLatheFlat(mesh,
                 {{endRadius, barrelHeight, 0.99f}, {inner, barrelHeight, 0.985f},
                  {inner, barrelHeight - lidInset, 0.96f}},
                 segments, staves);
    // The lid shows the planks between the middle hoops.
    addDisc(mesh, barrelHeight - lidInset, inner, segments, false, {{0.38f, 0.38f}, {0.62f, 0.62f}});
    transform(mesh, glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, barrelZ)));
    return mesh;
}

}  // namespace assetgen
