/*
 * Checks two things about point lights: which light is picked to cast the shadow, and how light
 * values reach the uniforms of the scene program. The choice is a pure calculation driven by a
 * table of cases, so it needs no GL. The upload tests build a real program, put it in place of the
 * global one and read the uniforms back from the driver. Lights with a different number in each
 * member make a swapped or skipped member show up as a wrong value.
 */
#include "render/lights.h"

#include "app/game_setup.h"
#include "render/shader_program.h"
#include "support/gl_fixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Sets just what the table varies, the place along the course and the cutoff; other members keep
// their defaults.
PointLight lightAt(float z, float cutoff)
{
    PointLight light;
    light.position = glm::vec3(0.0f, 3.0f, z);
    light.spotCutoff = cutoff;
    return light;
}

// One row of the table. `chosen` is an index into `lights`, and nullopt means that no light
// qualifies.
struct ChoiceCase {
    const char* label;
    float playerZ;
    std::vector<PointLight> lights;
    std::optional<int> chosen;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the report
// would show raw bytes.
std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) { return out << c.label; }

class ShadowLightChoice : public ::testing::TestWithParam<ChoiceCase> {};

// In the row with four lights, index 0 fails on its cutoff of 100 and index 1 on d = -50 + 30 =
// -20, too far behind. Index 2 has d = 10 and cutoff 50 and is taken, although index 3 is nearer
// with d = 2.
TEST_P(ShadowLightChoice, PicksTheFirstSpotInReach)
{
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(chooseShadowLight(c.playerZ, c.lights), c.chosen);
}

// d = playerZ - light z: negative behind the player, positive ahead (the
// course runs toward negative z). Player at z = -50 throughout.
INSTANTIATE_TEST_SUITE_P(
    Table, ShadowLightChoice,
    ::testing::Values(ChoiceCase{"behind_9_9", -50.0f, {lightAt(-40.1f, 40.0f)}, 0},
                      ChoiceCase{"behind_10", -50.0f, {lightAt(-40.0f, 40.0f)}, std::nullopt},
                      ChoiceCase{"ahead_39_9", -50.0f, {lightAt(-89.9f, 40.0f)}, 0},
                      ChoiceCase{"ahead_40", -50.0f, {lightAt(-90.0f, 40.0f)}, std::nullopt},
                      ChoiceCase{"cutoff_90", -50.0f, {lightAt(-55.0f, 90.0f)}, std::nullopt},
                      ChoiceCase{"cutoff_89_9", -50.0f, {lightAt(-55.0f, 89.9f)}, 0},
                      ChoiceCase{"first_qualifying_wins", -50.0f,
                                 {lightAt(-55.0f, 100.0f), lightAt(-30.0f, 40.0f), lightAt(-60.0f, 50.0f),
                                  lightAt(-52.0f, 40.0f)},
                                 2},
                      ChoiceCase{"empty_list", -50.0f, {}, std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

class UploadLights : public GlTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because compiling shaders needs a current GL context.
        GlTest::SetUp();
        program = std::make_unique<ShaderProgram>("../Shader/normals.vert", "../Shader/normals.frag", "");
        savedProgram = normalsProgram;
        // The upload without a table argument takes no program, so the global is pointed at the
        // one the tests read from.
        normalsProgram = program.get();
        glUseProgram(program->program);
    }
    void TearDown() override
    {
        // The program is unbound and the global restored before the fixture's members are
        // destroyed, so the global is not left pointing at a deleted program.
        glUseProgram(0);
        normalsProgram = savedProgram;
    }

    // `count` must be the number of components of the uniform, since GL writes that many floats
    // whatever the size of the vector. The -1 fill stays visible if GL rejects the location and
    // writes nothing.
    std::vector<float> read(const std::string& name, std::size_t count) const
    {
        const GLint location = glGetUniformLocation(program->program, name.c_str());
        EXPECT_GE(location, 0) << name << " is not a live uniform";
        std::vector<float> values(count, -1.0f);
        glGetUniformfv(program->program, location, values.data());
        return values;
    }

    std::unique_ptr<ShaderProgram> program;
    ShaderProgram* savedProgram = nullptr;
};

// Fills the members with base + 0.1 up to base + 2.0, so bases 10 apart never share a value: 10
// gives 10.1 to 12.0 and 20 gives 20.1 to 22.0.
PointLight numbered(float base)
{
    PointLight light;
    light.position = {base + 0.1f, base + 0.2f, base + 0.3f};
    light.diffuse = {base + 0.4f, base + 0.5f, base + 0.6f, base + 0.7f};
    light.specular = {base + 0.8f, base + 0.9f, base + 1.0f, base + 1.1f};
    light.constantAttenuation = base + 1.2f;
    light.linearAttenuation = base + 1.3f;
    light.quadraticAttenuation = base + 1.4f;
    light.spotCutoff = base + 1.5f;
    light.spotExponent = base + 1.6f;
    light.spotDirection = {base + 1.7f, base + 1.8f, base + 1.9f};
    light.intensity = base + 2.0f;
    return light;
}

TEST_F(UploadLights, EveryMemberOfEveryEntryReachesTheSceneProgram)
{
    const std::vector<PointLight> lights = {numbered(10.0f), numbered(20.0f)};
    uploadLights(lights);
    // Twice, as every model of a frame does: the cached names must still match.
    uploadLights(lights);
    // A uniform call of the wrong type or size leaves its error here, before the reads below can
    // add errors of their own.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    for (int i = 0; i < 2; ++i) {
        const PointLight& l = lights[static_cast<std::size_t>(i)];
        const std::string prefix = "pointLights[" + std::to_string(i) + "].";
        EXPECT_EQ(read(prefix + "Position", 3), (std::vector<float>{l.position.x, l.position.y, l.position.z}));
        EXPECT_EQ(read(prefix + "diffuse", 4),
                  (std::vector<float>{l.diffuse.r, l.diffuse.g, l.diffuse.b, l.diffuse.a}));
        EXPECT_EQ(read(prefix + "specular", 4),
                  (std::vector<float>{l.specular.r, l.specular.g, l.specular.b, l.specular.a}));
        EXPECT_EQ(read(prefix + "constantAttenuation", 1)[0], l.constantAttenuation);
        EXPECT_EQ(read(prefix + "linearAttenuation", 1)[0], l.linearAttenuation);
        EXPECT_EQ(read(prefix + "quadraticAttenuation", 1)[0], l.quadraticAttenuation);
        EXPECT_EQ(read(prefix + "spotCutoff", 1)[0], l.spotCutoff);
        EXPECT_EQ(read(prefix + "spotExponent", 1)[0], l.spotExponent);
        EXPECT_EQ(read(prefix + "spotDirection", 3),
                  (std::vector<float>{l.spotDirection.x, l.spotDirection.y, l.spotDirection.z}));
        EXPECT_EQ(read(prefix + "intensity", 1)[0], l.intensity);
    }
}

TEST_F(UploadLights, EntriesBeyondTheListKeepTheirEarlierValues)
{
    uploadLights({numbered(10.0f), numbered(20.0f)});
    // One light replaces entry 0, whose intensity becomes 30 + 2 = 32, while entry 1 stays at 20 +
    // 2 = 22.
    uploadLights({numbered(30.0f)});
    EXPECT_EQ(read("pointLights[0].intensity", 1)[0], 32.0f);
    EXPECT_EQ(read("pointLights[1].intensity", 1)[0], 22.0f);
}

// A frame sends a program only the lights that differ from what it was last
// given. A value changed behind the cache's back shows which were sent.
TEST_F(UploadLights, OnlyChangedLightsAreSentAgain)
{
    std::vector<LightLocations> table;
    lookUpLightLocations(*program, 3, table);
    std::vector<PointLight> held;
    // `held` starts empty, so both lights are sent and remembered for the next call.
    uploadChangedLights({numbered(10.0f), numbered(20.0f)}, table, held);
    ASSERT_EQ(read("pointLights[1].intensity", 1)[0], 22.0f);

    const GLint firstIntensity = glGetUniformLocation(program->program, "pointLights[0].intensity");
    // glUniform1f writes to the program in use, which the fixture bound; `held` does not learn of
    // the 99.
    glUniform1f(firstIntensity, 99.0f);
    // Light 0 equals its held copy and is skipped, light 1 differs, and light 2 has no held copy
    // yet, so the last two are sent.
    uploadChangedLights({numbered(10.0f), numbered(40.0f), numbered(50.0f)}, table, held);
    EXPECT_EQ(read("pointLights[0].intensity", 1)[0], 99.0f) << "an unchanged light was sent again";
    EXPECT_EQ(read("pointLights[1].spotExponent", 1)[0], 41.6f);
    EXPECT_EQ(read("pointLights[2].intensity", 1)[0], 52.0f);

    // A program that holds nothing known (new, or another one) is sent every light.
    held.clear();
    // Light 0 has the same values as before, so only the emptied list makes it go out again and
    // turn 99 back into 10 + 2 = 12.
    uploadChangedLights({numbered(10.0f)}, table, held);
    EXPECT_EQ(read("pointLights[0].intensity", 1)[0], 12.0f);
}

}  // namespace
