// The course as the builder lays it out: the fixed sections, the 24 generated
// sections of the layout table whatever the draws, and the light presets.
// Objects are recognised by their model's vertices and their texture's
// picture, so the test sees which files every object was built from without
// trusting the builder's bookkeeping.

#include "app/game_setup.h"
#include "app/game_state.h"
#include "level/catalogue.h"
#include "level/course_builder.h"
#include "render/shader_program.h"
#include "render/texture.h"
#include "scene/model_import.h"
#include "support/gl_fixture.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using varn::scene::DrawObj;

namespace {

// ---------------------------------------------------------------- the object kinds

// What each kind of object is made of, written out here rather than read from
// the game's own table, so that a file or a flag swapped there shows.
struct KindRow {
    ObjectKind kind;
    const char* model;
    const char* texture;
    float transparency;
    bool contacts;
    const char* name;  // the water's name is given only in generated sections
};

// Serves as the lookup behind kindRow(), both recognisers and expectedLoads(). The model strings
// are compared with the paths the loader prints, so "../Models/" has to stay spelled exactly as
// the game spells it. The table is a function-local static, which lets kindRow() hand out
// references that remain valid for the whole run.
const std::vector<KindRow>& kindRows()
{
    static const std::vector<KindRow> rows = {
        {ObjectKind::Tube, "../Models/section_tube.obj", "../Textures/ground_vertical.jpg", 1.0f, false, ""},
        {ObjectKind::Floor, "../Models/section_ground.obj", "../Textures/ground.jpg", 1.0f, false, ""},
        {ObjectKind::GapFloor, "../Models/section_ground_gap.obj", "../Textures/ground.jpg", 1.0f, false, ""},
        {ObjectKind::Water, "../Models/section_ground_gap_watergap.obj", "../Textures/dirty_water.jpg", 0.5f, true,
         "water"},
        {ObjectKind::CeilingPipe, "../Models/pipe_top.obj", "../Textures/metal.jpg", 1.0f, false, ""},
        {ObjectKind::TitleShield, "../Models/shield.obj", "../Textures/shield_marrowgate.jpg", 1.0f, false, ""},
        {ObjectKind::MiddlePipe, "../Models/pipe_middle.obj", "../Textures/rusty_pipe.jpg", 1.0f, true, ""},
        {ObjectKind::PipeGroup, "../Models/pipe_middle_3.obj", "../Textures/rusty_pipe.jpg", 1.0f, true, ""},
        {ObjectKind::DoubleCeilingPipe, "../Models/pipe_top_double.obj", "../Textures/rusty_pipe.jpg", 1.0f, true,
         ""},
        {ObjectKind::BarrelLeft, "../Models/fass_links.obj", "../Textures/fass.jpg", 1.0f, true, ""},
        {ObjectKind::BarrelRight, "../Models/fass_rechts.obj", "../Textures/fass.jpg", 1.0f, true, ""},
        {ObjectKind::BarrelMiddle, "../Models/fass_mitte.obj", "../Textures/fass.jpg", 1.0f, true, ""},
        {ObjectKind::WallLamp, "../Models/lamp_left.obj", "../Textures/texture_lamp.jpg", 1.0f, true, ""},
        {ObjectKind::SpotlightLeft, "../Models/spotlight_left.obj", "../Textures/texture_lamp.jpg", 1.0f, true, ""},
        {ObjectKind::SpotlightRight, "../Models/spotlight_right.obj", "../Textures/texture_lamp.jpg", 1.0f, true,
         ""},
        {ObjectKind::Basketball, "../Models/basketball.obj", "../Textures/basketball.png", 2.7f, true,
         "collect_item"},
        {ObjectKind::Exit, "../Models/exit.obj", "../Textures/rusty_pipe.jpg", 1.0f, true, ""},
        {ObjectKind::ExitShield, "../Models/exit_shield.obj", "../Textures/exit_texture.jpg", 1.0f, true, ""},
    };
    return rows;
}

// Linear search by kind. A kind without a row is recorded as a failure but still yields the first
// row, so callers and PrintTo() get a valid reference and the test runs on to report the rest.
const KindRow& kindRow(ObjectKind kind)
{
    for (const KindRow& row : kindRows()) {
        if (row.kind == kind) {
            return row;
        }
    }
    ADD_FAILURE() << "kind " << static_cast<int>(kind) << " missing from the test's table";
    return kindRows().front();
}

}  // namespace

// Failures name a kind by its model file.
void PrintTo(ObjectKind kind, std::ostream* out) { *out << kindRow(kind).model; }

namespace {

// ---------------------------------------------------------------- light presets

struct PresetCase {
    // A preset and a side together select one light. Positions are section-local, because
    // expectLights() adds the section's startZ separately.
    LightPreset preset;
    Side side;
    PointLight expected;
};

// Packs the three attenuation factors into one vector so that a table row stays short: x is the
// constant, y the linear and z the quadratic factor. {0, 0.5f, 0} therefore means purely linear
// attenuation.
PointLight lightOf(glm::vec3 position, glm::vec4 diffuse, glm::vec4 specular, glm::vec3 attenuation,
                   float spotCutoff, float spotExponent, glm::vec3 spotDirection, float intensity)
{
    PointLight made;
    made.position = position;
    made.diffuse = diffuse;
    made.specular = specular;
    made.constantAttenuation = attenuation.x;
    made.linearAttenuation = attenuation.y;
    made.quadraticAttenuation = attenuation.z;
    made.spotCutoff = spotCutoff;
    made.spotExponent = spotExponent;
    made.spotDirection = spotDirection;
    made.intensity = intensity;
    return made;
}

// The spot presets appear once for each side, and the right-hand row mirrors the left in x:
// position -6 becomes 6 and direction {1, -0.6, 0} becomes {-1, -0.6, 0}. The other presets are
// listed for Side::Left alone. Intensity is 0 in each row, so a preset that arrived already lit
// would fail.
const std::vector<PresetCase>& presetTable()
{
    static const std::vector<PresetCase> table = {
        {LightPreset::WallLampLight, Side::Left,
         lightOf({-6, 5, 0}, {2, 2, 2, 1}, {10, 10, 10, 1}, {0, 0.5f, 0}, 100, 0.1f, {-1, -0.4f, 0}, 0)},
        {LightPreset::SpotFill, Side::Left,
         lightOf({-6, 5, 0}, {2, 2, 2, 1}, {12, 12, 12, 1}, {0, 0.5f, 0}, 100, 0.1f, {1, -0.6f, 0}, 0)},
        {LightPreset::SpotFill, Side::Right,
         lightOf({6, 5, 0}, {2, 2, 2, 1}, {12, 12, 12, 1}, {0, 0.5f, 0}, 100, 0.1f, {-1, -0.6f, 0}, 0)},
        {LightPreset::SpotBeam, Side::Left,
         lightOf({-6, 5, 0}, {4, 4, 4, 1}, {10, 10, 10, 1}, {0, 0.5f, 0}, 50, 0.1f, {1, -0.6f, 0}, 0)},
        {LightPreset::SpotBeam, Side::Right,
         lightOf({6, 5, 0}, {4, 4, 4, 1}, {10, 10, 10, 1}, {0, 0.5f, 0}, 50, 0.1f, {-1, -0.6f, 0}, 0)},
        {LightPreset::GateSpot, Side::Left,
         lightOf({-6, 4, 0}, {10, 10, 10, 1}, {3.3f, 3.3f, 3.3f, 1}, {0, 1.5f, 0}, 40, 0.1f, {1, -0.1f, -0.4f}, 0)},
        {LightPreset::GateFill, Side::Left,
         lightOf({-6, 5, 0}, {2, 2, 2, 1}, {0.1f, 0.1f, 0.1f, 1}, {0, 0.5f, 0}, 100, 0.1f, {-1, -0.4f, 0}, 0)},
        {LightPreset::ExitLight, Side::Left,
         lightOf({0, 10, -17}, {1, 2, 1, 1}, {2, 2, 2, 1}, {0, 0.5f, 0}, 100, 0.1f, {-1, -0.4f, 0}, 0)},
    };
    return table;
}

// Compares field by field and exactly, without a tolerance. That works because the expected values
// are the same literals, or the same literal plus the same startZ. A field added to PointLight
// goes unchecked until it gets a line here and a parameter in lightOf().
void expectSameLight(const PointLight& actual, const PointLight& expected)
{
    EXPECT_EQ(actual.position, expected.position);
    EXPECT_EQ(actual.diffuse, expected.diffuse);
    EXPECT_EQ(actual.specular, expected.specular);
    EXPECT_EQ(actual.constantAttenuation, expected.constantAttenuation);
    EXPECT_EQ(actual.linearAttenuation, expected.linearAttenuation);
    EXPECT_EQ(actual.quadraticAttenuation, expected.quadraticAttenuation);
    EXPECT_EQ(actual.spotCutoff, expected.spotCutoff);
    EXPECT_EQ(actual.spotExponent, expected.spotExponent);
    EXPECT_EQ(actual.spotDirection, expected.spotDirection);
    EXPECT_EQ(actual.intensity, expected.intensity);
}

// Checks the presets against literals. expectLights() later uses lightPreset() itself as its
// reference, so this test is what ties those comparisons to real numbers.
TEST(LightPresets, EveryPresetAndSideHasItsValues)
{
    for (const PresetCase& row : presetTable()) {
        SCOPED_TRACE(::testing::Message() << "preset " << static_cast<int>(row.preset) << " side "
                                          << static_cast<int>(row.side));
        expectSameLight(lightPreset(row.preset, row.side), row.expected);
    }
}

// The two set comparisons catch duplicates: a path listed twice makes the set smaller than the
// vector. There are fewer textures than models because several kinds share a picture, for example
// the three barrels or the four objects with the rusty pipe.
TEST(Catalogue, NamesEveryFileOnceAndOnlyTheFrameAndDecorHaveNoContacts)
{
    const std::vector<std::string> models = catalogueModelPaths();
    const std::vector<std::string> textures = catalogueTexturePaths();
    EXPECT_EQ(models.size(), 18u);
    EXPECT_EQ(std::set<std::string>(models.begin(), models.end()).size(), models.size());
    EXPECT_EQ(textures.size(), 10u);
    EXPECT_EQ(std::set<std::string>(textures.begin(), textures.end()).size(), textures.size());

    const std::set<ObjectKind> withoutContacts = {ObjectKind::Floor, ObjectKind::GapFloor, ObjectKind::Tube,
                                                  ObjectKind::CeilingPipe, ObjectKind::TitleShield};
    for (const ObjectKindInfo& info : objectKinds()) {
        SCOPED_TRACE(info.modelPath);
        // Compares addresses, not contents: the lookup has to return this very table entry, and an
        // equal copy would fail.
        EXPECT_EQ(&objectKindInfo(info.kind), &info);
        EXPECT_EQ(info.checkContacts, withoutContacts.count(info.kind) == 0);
    }
}

// ---------------------------------------------------------------- the layout

enum class Lamp { None, Wall, SpotLeft, SpotRight };

// One generated section. The index counts from 1, so section i is water[i - 1] in the draws and
// allSections[i + 1] in the level, after the start and gate sections. The barrel is what stands
// there if the draw does not choose water.
struct LayoutRow {
    int index;
    ObjectKind barrel;
    bool pipeGroup;
    Lamp lamp;
    // Optional because 0 is a real position: section 10 has a ball at x = 0 and section 12 a
    // double pipe at z = 0. Code must test whether a value is present, not whether it is non-zero.
    // The x is absolute, while the pipe's z is an offset from the section's start.
    std::optional<float> basketballX;
    std::optional<float> doublePipeZ;
};

constexpr ObjectKind left = ObjectKind::BarrelLeft;
constexpr ObjectKind right = ObjectKind::BarrelRight;
constexpr ObjectKind middle = ObjectKind::BarrelMiddle;
const std::optional<float> none;

// The rows follow a rhythm that helps when editing them. Barrels cycle right, middle, left; each
// third section adds a pipe group and a spotlight, left for odd and right for even indices; the
// remaining even sections have a wall lamp. Balls stand in even sections and double pipes in
// multiples of four.
const std::vector<LayoutRow>& layoutTable()
{
    static const std::vector<LayoutRow> table = {
        {1, right, false, Lamp::None, none, none},        {2, middle, false, Lamp::Wall, 2.0f, none},
        {3, left, true, Lamp::SpotLeft, none, none},      {4, right, false, Lamp::Wall, -4.0f, 4.0f},
        {5, middle, false, Lamp::None, none, none},       {6, left, true, Lamp::SpotRight, 1.0f, none},
        {7, right, false, Lamp::None, none, none},        {8, middle, false, Lamp::Wall, -3.0f, 2.0f},
        {9, left, true, Lamp::SpotLeft, none, none},      {10, right, false, Lamp::Wall, 0.0f, none},
        {11, middle, false, Lamp::None, none, none},      {12, left, true, Lamp::SpotRight, -2.0f, 0.0f},
        {13, right, false, Lamp::None, none, none},       {14, middle, false, Lamp::Wall, 4.0f, none},
        {15, left, true, Lamp::SpotLeft, none, none},     {16, right, false, Lamp::Wall, -1.0f, 4.0f},
        {17, middle, false, Lamp::None, none, none},      {18, left, true, Lamp::SpotRight, 3.0f, none},
        {19, right, false, Lamp::None, none, none},       {20, middle, false, Lamp::Wall, 0.0f, 2.0f},
        {21, left, true, Lamp::SpotLeft, none, none},     {22, right, false, Lamp::Wall, 2.0f, none},
        {23, middle, false, Lamp::None, none, none},      {24, left, true, Lamp::SpotRight, -4.0f, 0.0f},
    };
    return table;
}

// Both lists are in the order the section returns its objects and lights, since they are compared
// position by position.
struct Expected {
    std::vector<ObjectKind> kinds;
    std::vector<std::pair<LightPreset, Side>> lights;
};

// Turns a layout row and its draw into the expected contents. Water swaps two entries, GapFloor
// for Floor and Water for the barrel, and leaves the rest alone, so a section has the same number
// of objects whichever way the draw falls. Section 4 without water gives Floor, Tube, BarrelRight,
// WallLamp, Basketball, DoubleCeilingPipe.
Expected expectedGenerated(const LayoutRow& row, bool water)
{
    Expected expected;
    expected.kinds = {water ? ObjectKind::GapFloor : ObjectKind::Floor, ObjectKind::Tube,
                      water ? ObjectKind::Water : row.barrel};
    if (row.pipeGroup) {
        expected.kinds.push_back(ObjectKind::PipeGroup);
    }
    if (row.lamp == Lamp::Wall) {
        expected.kinds.push_back(ObjectKind::WallLamp);
        expected.lights = {{LightPreset::WallLampLight, Side::Left}};
    } else if (row.lamp != Lamp::None) {
        const bool leftSide = row.lamp == Lamp::SpotLeft;
        const Side side = leftSide ? Side::Left : Side::Right;
        expected.kinds.push_back(leftSide ? ObjectKind::SpotlightLeft : ObjectKind::SpotlightRight);
        // A spotlight brings two lights, the fill before the beam, whereas a wall lamp brings one.
        // The order matters to expectLights().
        expected.lights = {{LightPreset::SpotFill, side}, {LightPreset::SpotBeam, side}};
    }
    if (row.basketballX) {
        expected.kinds.push_back(ObjectKind::Basketball);
    }
    if (row.doublePipeZ) {
        expected.kinds.push_back(ObjectKind::DoubleCeilingPipe);
    }
    return expected;
}

// Which model file an object was built from, by its vertices.
class ModelRecogniser {
public:
    // Loads each reference model through the game's own loader, so its vertices can be compared
    // exactly with those of a built object.
    ModelRecogniser()
    {
        for (const KindRow& row : kindRows()) {
            std::vector<std::uint16_t> indices;
            std::vector<glm::vec3> positions;
            std::vector<glm::vec2> uvs;
            std::vector<glm::vec3> normals;
            loadModel(row.model, indices, positions, uvs, normals);
            models.emplace_back(row.kind, std::move(positions));
        }
    }

    // Compares the untransformed vertices; an object's place is in its modelMatrix, so it does not
    // disturb the match. The result is empty both when no model matches and when more than one
    // does.
    std::optional<ObjectKind> kindOf(const DrawObj& object) const
    {
        std::optional<ObjectKind> found;
        for (const auto& [kind, positions] : models) {
            if (positions == object.positions) {
                if (found) {
                    return std::nullopt;  // two models alike: cannot tell
                }
                found = kind;
            }
        }
        return found;
    }

private:
    std::vector<std::pair<ObjectKind, std::vector<glm::vec3>>> models;
};

// The picture of a GL texture's base level.
std::vector<std::uint8_t> baseLevel(GLuint texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // Three bytes per pixel, matching the GL_RGB read below. Alpha is dropped, so pictures that
    // differ in alpha alone compare equal.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3));
    // Without this, GL pads each row to a multiple of 4 bytes by default: a row 2 pixels wide
    // takes 6 bytes but would be written as 8, running past a buffer sized for tight rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// Which image file a texture was loaded from, by its picture.
class TextureRecogniser {
public:
    TextureRecogniser()
    {
        for (const KindRow& row : kindRows()) {
            // Kinds share texture files, so a picture already read is not loaded again.
            if (pictures.count(row.texture) == 0) {
                const Texture reference(row.texture, 1.0f);
                // The pixels are copied out while the reference texture is still alive; it goes
                // out of scope at the end of this block.
                pictures[row.texture] = baseLevel(reference.id);
            }
        }
    }

    // Reads a texture back from GL once and remembers the answer by its id. The ids must therefore
    // not be reused for another picture while this recogniser is in use, which is why the test
    // makes one for a single course. An unknown picture yields a description rather than a path,
    // so the comparison fails with a readable message.
    std::string fileOf(const Texture& texture)
    {
        auto known = seen.find(texture.id);
        if (known == seen.end()) {
            const std::vector<std::uint8_t> picture = baseLevel(texture.id);
            std::string file = "an image of no catalogue file";
            for (const auto& [path, reference] : pictures) {
                if (reference == picture) {
                    file = path;
                }
            }
            known = seen.emplace(texture.id, file).first;
        }
        return known->second;
    }

private:
    std::map<std::string, std::vector<std::uint8_t>> pictures;
    std::map<GLuint, std::string> seen;  // a GL texture keeps its picture while the course lives
};

std::vector<ObjectKind> kindsIn(LevelSection& section, const ModelRecogniser& recogniser)
{
    std::vector<ObjectKind> kinds;
    for (const DrawObj* object : section.getObjects()) {
        const std::optional<ObjectKind> kind = recogniser.kindOf(*object);
        EXPECT_TRUE(kind.has_value()) << "an object of no single catalogue model";
        kinds.push_back(kind.value_or(ObjectKind::Floor));
    }
    return kinds;
}

// The fourth column of a column-major glm matrix holds the translation.
glm::vec3 translationOf(const DrawObj& object) { return glm::vec3(object.modelMatrix[3]); }

// Positions, names, flags and textures every object must show, whatever its section.
void expectObjectsPlaced(LevelSection& section, const std::vector<ObjectKind>& kinds, const LayoutRow* row,
                         TextureRecogniser& textures)
{
    const std::vector<DrawObj*> objects = section.getObjects();
    // Guards the indexing by k below. A failed ASSERT leaves this helper but not the calling test,
    // so the other sections are still checked.
    ASSERT_EQ(objects.size(), kinds.size());
    EXPECT_EQ(objects[0], section.getFloor());
    EXPECT_EQ(objects[1], section.getTube());
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const DrawObj& object = *objects[k];
        SCOPED_TRACE(::testing::Message() << "object " << k);
        const KindRow& expected = kindRow(kinds[k]);
        glm::vec3 place(0.0f, 0.0f, section.startZ);
        // A ball or a double pipe in kinds needs a non-null row with the matching value set;
        // expectedGenerated() adds those kinds under just that condition. Section 4 starts at z =
        // -85, so its ball is expected at (-4, 5, -82) and its double pipe at z = -81.
        if (kinds[k] == ObjectKind::Basketball) {
            place = {*row->basketballX, 5.0f, section.startZ + 3.0f};
        } else if (kinds[k] == ObjectKind::DoubleCeilingPipe) {
            place.z += *row->doublePipeZ;
        }
        // A null row marks the start, gate and exit sections. It matters for the name of the
        // exit's water, which has to be empty there.
        const bool fixedSection = row == nullptr;
        EXPECT_EQ(object.name, kinds[k] == ObjectKind::Water && fixedSection ? "" : expected.name);
        EXPECT_EQ(object.modelMatrix, glm::translate(glm::mat4(1.0f), place));
        EXPECT_FALSE(object.isDynamic);
        EXPECT_EQ(object.checkContacts, expected.contacts);
        ASSERT_NE(object.texture, nullptr);
        EXPECT_EQ(object.texture->transparency, expected.transparency);
        EXPECT_EQ(textures.fileOf(*object.texture), expected.texture);
    }
}

void expectLights(LevelSection& section, const std::vector<std::pair<LightPreset, Side>>& presets)
{
    const std::vector<PointLight*> lights = section.getLights();
    ASSERT_EQ(lights.size(), presets.size());
    for (std::size_t k = 0; k < lights.size(); ++k) {
        SCOPED_TRACE(::testing::Message() << "light " << k);
        PointLight expected = lightPreset(presets[k].first, presets[k].second);
        // Presets are section-local and shift along z alone. The gate starts at -17, so its two
        // lights, at z = 0 in the preset, are expected at z = -17.
        expected.position.z += section.startZ;
        expectSameLight(*lights[k], expected);
    }
}

// Every model file in the order the course loads them: the three fixed
// frames (tube first), the gate's contents with the exit's water, each
// generated section, the exit's last two pieces.
std::vector<std::string> expectedLoads(const std::vector<bool>& water)
{
    const auto model = [](ObjectKind kind) { return std::string(kindRow(kind).model); };
    std::vector<std::string> loads = {
        model(ObjectKind::Tube),        model(ObjectKind::Floor),       model(ObjectKind::Tube),
        model(ObjectKind::Floor),       model(ObjectKind::Tube),        model(ObjectKind::GapFloor),
        model(ObjectKind::CeilingPipe), model(ObjectKind::TitleShield), model(ObjectKind::MiddlePipe),
        model(ObjectKind::Water),       model(ObjectKind::SpotlightLeft)};
    for (const LayoutRow& row : layoutTable()) {
        // Row indices start at 1 while the draws are stored from 0.
        const Expected expected = expectedGenerated(row, water[static_cast<std::size_t>(row.index) - 1]);
        loads.push_back(model(ObjectKind::Tube));
        loads.push_back(model(expected.kinds[0]));
        // Starts at 2 because entries 0 and 1, the floor and the tube, were pushed just above.
        // They are loaded tube first although the section lists its floor first.
        for (std::size_t k = 2; k < expected.kinds.size(); ++k) {
            loads.push_back(model(expected.kinds[k]));
        }
    }
    loads.push_back(model(ObjectKind::Exit));
    loads.push_back(model(ObjectKind::ExitShield));
    return loads;
}

// ---------------------------------------------------------------- the built course

int allWater() { return 0; }
// The draws follow the convention that 0 means water and 1 a barrel, the same one that rand() % 2
// is held to in expectedDraws().
int allBarrels() { return 1; }

struct DrawCase {
    const char* label;
    CourseDraw draw;
};

void PrintTo(const DrawCase& drawCase, std::ostream* out) { *out << drawCase.label; }

// The two constant draws cover both variants of each generated section; the third runs the game's
// own random draw. The labels become part of the test names, so they must be unique and made of
// letters, digits or underscores.
const DrawCase drawCases[] = {{"AllWater", allWater}, {"AllBarrels", allBarrels}, {"GameDraw", randomCourseDraw}};

// Shared by the prediction in expectedDraws() and the build that follows it. The value itself does
// not matter, as long as both start from the same one.
constexpr unsigned int drawSeed = 20240611u;

class BuiltCourse : public GlTest, public ::testing::WithParamInterface<DrawCase> {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // Built on the first SetUp() and kept for the later cases, so the global pointers set
        // below do not dangle once this function returns.
        static ShaderProgram scene("../Shader/normals.vert", "../Shader/normals.frag", "");
        static ShaderProgram depth("../Shader/depthshader.vert", "../Shader/depthshader.frag", "");
        normalsProgram = &scene;
        depthProgram = &depth;
        viewFrustum = nullptr;
        courseDraw = GetParam().draw;
    }

    void TearDown() override
    {
        // Puts the game's own draw back so that a constant one does not leak into later tests.
        // This also runs after a failed assertion in the test body, so the level is destroyed
        // either way.
        courseDraw = randomCourseDraw;
        destroyLevel(level);
    }

    // What each generated section must be, and the generator's next value
    // after a build that took exactly one draw per section.
    std::pair<std::vector<bool>, int> expectedDraws() const
    {
        // Call this before build(): it replays the random sequence in advance and then reseeds, so
        // that the build sees the same numbers. With the game's draw, next is the 25th value,
        // after 24 draws. The constant draws never touch rand(), so next is then the first value.
        std::vector<bool> water(24, GetParam().draw == allWater);
        std::srand(drawSeed);
        if (GetParam().draw == randomCourseDraw) {
            for (std::size_t i = 0; i < water.size(); ++i) {
                water[i] = std::rand() % 2 == 0;
            }
        }
        const int next = std::rand();
        // Rewinds the generator; without it the build would continue where the prediction stopped.
        std::srand(drawSeed);
        return {water, next};
    }

    // Builds the level into the fixture and returns the model paths in load order, taken from what
    // the loader prints. Lines that do not begin with the prefix are ignored, and a changed log
    // text would show up as an empty list.
    std::vector<std::string> build()
    {
        ::testing::internal::CaptureStdout();
        level = buildLevel();
        std::istringstream printed(::testing::internal::GetCapturedStdout());
        std::vector<std::string> loaded;
        const std::string prefix = "load model ";
        for (std::string line; std::getline(printed, line);) {
            // rfind with position 0 can match at the start of the line only, so this is a prefix
            // test.
            if (line.rfind(prefix, 0) == 0) {
                loaded.push_back(line.substr(prefix.size()));
            }
        }
        return loaded;
    }

    std::unique_ptr<Level> level;
};

TEST_P(BuiltCourse, FollowsTheLayoutTable)
{
    const auto [water, nextValue] = expectedDraws();
    // A deliberately wrong starting value: a build that added to the old count instead of starting
    // afresh would end at 11, not 12.
    totalBasketballs = -1;
    const std::vector<std::string> loaded = build();
    // Created after build() has released the captured output, so the models loaded here do not
    // count as loads of the course.
    const ModelRecogniser recogniser;
    TextureRecogniser textureFiles;

    ASSERT_NE(level, nullptr);
    EXPECT_EQ(currentLevel, level.get());
    EXPECT_EQ(std::rand(), nextValue) << "one draw per generated section";

    const std::vector<std::string> loads = expectedLoads(water);
    ASSERT_EQ(loaded.size(), 127u);
    ASSERT_EQ(loads.size(), 127u);
    // This form of std::mismatch reads as many elements from the second range as the first one
    // has, so the two size checks above have to come first.
    const auto firstDifference =
        static_cast<std::size_t>(std::mismatch(loaded.begin(), loaded.end(), loads.begin()).first - loaded.begin());
    EXPECT_EQ(firstDifference, loaded.size())
        << "load " << firstDifference << " is " << loaded[firstDifference] << ", not " << loads[firstDifference];

    ASSERT_EQ(level->allSections.size(), 27u);
    EXPECT_EQ(level->activeSections, level->allSections);
    // 27 sections of 17 units each, running toward negative z.
    EXPECT_EQ(level->length, -459.0f);
    EXPECT_EQ(level->getLength(), -459);
    for (std::size_t s = 0; s < level->allSections.size(); ++s) {
        EXPECT_EQ(level->allSections[s]->startZ, -17.0f * static_cast<float>(s));
    }

    {
        SCOPED_TRACE("start section");
        LevelSection& start = *level->allSections[0];
        const std::vector<ObjectKind> kinds = {ObjectKind::Floor, ObjectKind::Tube};
        EXPECT_EQ(kindsIn(start, recogniser), kinds);
        expectObjectsPlaced(start, kinds, nullptr, textureFiles);
        expectLights(start, {});
    }
    {
        SCOPED_TRACE("gate section");
        LevelSection& gate = *level->allSections[1];
        const std::vector<ObjectKind> kinds = {ObjectKind::Floor,      ObjectKind::Tube,
                                               ObjectKind::CeilingPipe, ObjectKind::TitleShield,
                                               ObjectKind::MiddlePipe, ObjectKind::SpotlightLeft};
        EXPECT_EQ(kindsIn(gate, recogniser), kinds);
        expectObjectsPlaced(gate, kinds, nullptr, textureFiles);
        expectLights(gate, {{LightPreset::GateSpot, Side::Left}, {LightPreset::GateFill, Side::Left}});
    }
    for (const LayoutRow& row : layoutTable()) {
        SCOPED_TRACE(::testing::Message() << "generated section " << row.index);
        // The start and gate sections come first, so generated section 1 is allSections[2].
        LevelSection& section = *level->allSections[static_cast<std::size_t>(row.index) + 1];
        const Expected expected = expectedGenerated(row, water[static_cast<std::size_t>(row.index) - 1]);
        EXPECT_EQ(kindsIn(section, recogniser), expected.kinds);
        expectObjectsPlaced(section, expected.kinds, &row, textureFiles);
        expectLights(section, expected.lights);
    }
    {
        SCOPED_TRACE("exit section");
        LevelSection& exit = *level->allSections[26];
        const std::vector<ObjectKind> kinds = {ObjectKind::GapFloor, ObjectKind::Tube, ObjectKind::Water,
                                               ObjectKind::Exit, ObjectKind::ExitShield};
        EXPECT_EQ(kindsIn(exit, recogniser), kinds);
        expectObjectsPlaced(exit, kinds, nullptr, textureFiles);
        ASSERT_EQ(exit.getLights().size(), 1u);
        // The exit section starts at -17 * 26 = -442, and its light stands 17 units further on, at
        // -459.
        EXPECT_EQ(exit.getLights()[0]->position, glm::vec3(0.0f, 10.0f, -459.0f));
    }

    std::size_t objects = 0;
    std::size_t contacts = 0;
    std::size_t lights = 0;
    std::vector<DrawObj*> basketballs;
    std::set<const Texture*> textures;
    for (LevelSection* section : level->getSections()) {
        lights += section->getLights().size();
        for (DrawObj* object : section->getObjects()) {
            ++objects;
            contacts += object->checkContacts ? 1 : 0;
            textures.insert(object->texture);
            if (object->name == "collect_item") {
                basketballs.push_back(object);
            }
        }
    }
    // The totals hold for all three draws, because water replaces a barrel one for one and both
    // take contacts. Start, gate and exit hold 2 + 6 + 5 objects. The generated sections add 24 *
    // 3, then 8 pipe groups, 16 lamps, 12 balls and 6 double pipes, which makes 127.
    EXPECT_EQ(objects, 127u);
    EXPECT_EQ(contacts, 71u);
    // Two lights in the gate, one in the exit, 8 from wall lamps and 2 * 8 from spotlights.
    EXPECT_EQ(lights, 27u);
    EXPECT_EQ(textures.size(), 127u) << "every object has a texture record of its own";
    EXPECT_EQ(totalBasketballs, 12);

    // Basketball k stands in generated section i = 2(k + 1), 3 units before it starts.
    const float ballX[] = {2, -4, 1, -3, 0, -2, 4, -1, 3, 0, 2, -4};
    ASSERT_EQ(basketballs.size(), 12u);
    for (std::size_t k = 0; k < basketballs.size(); ++k) {
        const float i = 2.0f * static_cast<float>(k + 1);
        // For k = 0 the section is i = 2, which starts at -17 * 3 = -51, so the ball is expected
        // at z = -48.
        EXPECT_EQ(translationOf(*basketballs[k]), glm::vec3(ballX[k], 5.0f, 3.0f - 17.0f * (i + 1.0f)))
            << "basketball " << k;
    }
    // Collecting one ball fades that ball only.
    basketballs[0]->texture->transparency = 0.2f;
    // The second ball has to keep its initial 2.7; with a shared texture record it would now read
    // 0.2.
    EXPECT_EQ(basketballs[1]->texture->transparency, 2.7f);

    ::testing::internal::CaptureStdout();
    level->reset();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "27\n");
}

INSTANTIATE_TEST_SUITE_P(Draws, BuiltCourse, ::testing::ValuesIn(drawCases),
                         [](const ::testing::TestParamInfo<DrawCase>& drawCase) { return std::string(drawCase.param.label); });

TEST_F(GlTest, DestroyingTheLevelClearsTheCurrentLevel)
{
    // Only the pointer bookkeeping: a level that was never the current one
    // leaves currentLevel alone.
    auto current = std::make_unique<Level>();
    auto other = std::make_unique<Level>();
    currentLevel = current.get();
    // Destroying the other level first shows that the global is cleared by identity and not on
    // each call. In both cases destroyLevel() also empties the caller's pointer.
    destroyLevel(other);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(currentLevel, current.get());
    destroyLevel(current);
    EXPECT_EQ(current, nullptr);
    EXPECT_EQ(currentLevel, nullptr);
}

}  // namespace
