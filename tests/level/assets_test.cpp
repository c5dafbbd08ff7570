// The generated assets: every file the game opens is there and loads through the
// game's own code, every model stands where the course expects it, and the
// generator writes the same bytes on every run.

#include "app/game_setup.h"
#include "level/catalogue.h"
#include "render/texture.h"
#include "scene/model_import.h"

#include "support/generator_check.h"
#include "support/gl_fixture.h"
#include "support/imported_model.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> everyModelPath()
{
    std::vector<std::string> paths = catalogueModelPaths();
    paths.emplace_back(playerModelPath);
    paths.emplace_back(capModelPath);
    return paths;
}

std::vector<std::string> everyTexturePath()
{
    std::vector<std::string> paths = catalogueTexturePaths();
    paths.emplace_back(playerTexturePath);
    paths.emplace_back(capTexturePath);
    return paths;
}

// The build puts the generator beside the runtime tree: <build>/tools/assetgen/assetgen.
fs::path generatorPath()
{
    return fs::path(MARROWGATE_RUNTIME_DIR).parent_path() / "tools" / "assetgen" / "assetgen";
}

bool isPowerOfTwo(GLint value) { return value > 0 && (value & (value - 1)) == 0; }

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// ---------------------------------------------------------------- the generator

TEST(AssetGenerator, WritesTheSameBytesOnEveryRunAndTheBuildInstalledThem)
{
    const std::set<std::string> written = checkGeneratorRepeatsItself(generatorPath(), {"Models", "Textures"});
    EXPECT_EQ(written.size(), everyModelPath().size() + everyTexturePath().size());
}

TEST(AssetGenerator, RefusesAMissingOrUnwritableTarget)
{
    const ProcessResult noArgument = runProcess({generatorPath().string()}, ".", 30.0);
    EXPECT_NE(noArgument.exitStatus, 0);
    EXPECT_NE(noArgument.output.find("usage: assetgen <runtimeDir>"), std::string::npos);

    const TempDir dir;
    const std::string blocker = dir.write("file", "not a folder");
    const ProcessResult blocked = runProcess({generatorPath().string(), blocker}, ".", 30.0);
    EXPECT_NE(blocked.exitStatus, 0);
}

// ---------------------------------------------------------------- the desktop icon

namespace {

struct IconPixels {
    int transparentCorners = 0;
    bool opaqueCentre = false;
    int capRedAbove = 0;  // red cloth in the upper half
    int furBelow = 0;     // opaque near-black in the lower half
};

IconPixels readIcon(FIBITMAP* bitmap, int size)
{
    IconPixels pixels;
    for (int y = 0; y < size; ++y) {
        const BYTE* row = FreeImage_GetScanLine(bitmap, y);  // row 0 is the bottom one
        for (int x = 0; x < size; ++x) {
            const BYTE* p = row + x * 4;
            const int r = p[FI_RGBA_RED], g = p[FI_RGBA_GREEN], b = p[FI_RGBA_BLUE], a = p[FI_RGBA_ALPHA];
            const bool corner = (x == 0 || x == size - 1) && (y == 0 || y == size - 1);
            pixels.transparentCorners += corner && a == 0 ? 1 : 0;
            pixels.opaqueCentre = pixels.opaqueCentre || (x == size / 2 && y == size / 2 && a == 255);
            pixels.capRedAbove += y >= size / 2 && a == 255 && r > 110 && r > 3 * g && r > 3 * b ? 1 : 0;
            pixels.furBelow += y < size / 2 && a == 255 && std::max({r, g, b}) < 70 ? 1 : 0;
        }
    }
    return pixels;
}

}  // namespace

TEST(DesktopIcon, EverySizeADesktopAsksForShowsTheCatInItsRedCapOverATransparentGround)
{
    const TempDir dir;
    const ProcessResult run =
        runProcess({generatorPath().string(), "--icons", dir.path().string()}, ".", 60.0);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        SCOPED_TRACE(name);
        const std::string path = (dir.path() / name / "apps" / "marrowgate.png").string();
        FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, path.c_str(), 0);
        ASSERT_NE(bitmap, nullptr);
        ASSERT_EQ(FreeImage_GetWidth(bitmap), static_cast<unsigned>(size));
        ASSERT_EQ(FreeImage_GetHeight(bitmap), static_cast<unsigned>(size));
        ASSERT_EQ(FreeImage_GetBPP(bitmap), 32u) << "no alpha channel";
        const IconPixels pixels = readIcon(bitmap, size);
        FreeImage_Unload(bitmap);
        EXPECT_EQ(pixels.transparentCorners, 4);
        EXPECT_TRUE(pixels.opaqueCentre);
        EXPECT_GT(pixels.capRedAbove, size * size / 10);
        EXPECT_GT(pixels.furBelow, size * size / 10);
    }
}

// ---------------------------------------------------------------- every file the game opens

class AssetFiles : public GlTest {};

TEST_F(AssetFiles, EveryModelImportsWithUvsNormalsAndWholeTriangles)
{
    for (const std::string& path : everyModelPath()) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(fs::is_regular_file(path));
        const Imported model = import(path);
        ASSERT_TRUE(model.ok);
        ASSERT_FALSE(model.positions.empty());
        EXPECT_EQ(model.indices.size() % 3, 0u);
        EXPECT_EQ(model.indices.size(), model.positions.size());
        EXPECT_EQ(model.uvs.size(), model.positions.size());
        EXPECT_EQ(model.normals.size(), model.positions.size());
        // Indices are 16 bits wide: a model must stay below that many corners.
        EXPECT_LE(model.positions.size(), 65535u);
    }
}

TEST_F(AssetFiles, EveryPictureLoadsAsATextureOfPowerOfTwoSizeInTheFormatItsNameSays)
{
    for (const std::string& path : everyTexturePath()) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(fs::is_regular_file(path));
        const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
        EXPECT_EQ(format, endsWith(path, ".png") ? FIF_PNG : FIF_JPEG);

        const Texture texture(path.c_str(), 1.0f);
        ASSERT_NE(texture.id, 0u);
        glBindTexture(GL_TEXTURE_2D, texture.id);
        GLint width = 0;
        GLint height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_TRUE(isPowerOfTwo(width)) << width;
        EXPECT_TRUE(isPowerOfTwo(height)) << height;
        EXPECT_GE(std::min(width, height), 128);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// ---------------------------------------------------------------- where every model stands

namespace {

struct Extent {
    const char* model;
    glm::vec3 min;
    glm::vec3 max;
    float tolerance;
};

// Section-local places (a section runs from z = 0 to z = -17, the walking surface
// is y = 0 between the walls at x = -6.5 and 6.5, the lamps' lights stand at
// x = -6 and 6); the player, its cap and the ball are modelled round their own origin.
const std::vector<Extent>& extents()
{
    static const std::vector<Extent> table = {
        {"section_ground.obj", {-6.5f, 0, -17}, {6.5f, 0, 0}, 0.001f},
        {"section_ground_gap.obj", {-6.5f, -2.5f, -17}, {6.5f, 0, 0}, 0.01f},
        {"section_ground_gap_watergap.obj", {-6.5f, -1.5f, -9}, {6.5f, -1.5f, -4}, 0.01f},
        // Walls at x = +-6.5 whose foot leans out below the floor, a vault 0.5
        // thick cresting at 12.5 inside.
        {"section_tube.obj", {-6.7f, -0.2f, -17}, {6.7f, 13.0f, 0}, 0.05f},
        {"fass_links.obj", {-5.1f, 0, -9.1f}, {-2.9f, 2.4f, -6.9f}, 0.02f},
        {"fass_mitte.obj", {-1.1f, 0, -9.1f}, {1.1f, 2.4f, -6.9f}, 0.02f},
        {"fass_rechts.obj", {2.9f, 0, -9.1f}, {5.1f, 2.4f, -6.9f}, 0.02f},
        // Floor to vault, with flanges.
        {"pipe_middle.obj", {-0.62f, 0, -10.62f}, {0.62f, 12.55f, -9.38f}, 0.05f},
        {"pipe_middle_3.obj", {2.33f, 0, -13.87f}, {5.27f, 12.41f, -11.83f}, 0.05f},
        {"pipe_top.obj", {-4.92f, 10.78f, -17}, {-4.08f, 12.08f, 0}, 0.05f},
        {"pipe_top_double.obj", {-6.5f, 10.58f, -1.52f}, {6.5f, 12.34f, 0.52f}, 0.05f},
        // The board across the vault, and the entrance behind the course's start
        // (17 units behind the gate section's start) closed 11 units further back.
        {"shield.obj", {-6.7f, -0.2f, -8.08f}, {6.7f, 12.55f, 28.0f}, 0.05f},
        // On arms out from the wall to their lights.
        {"lamp_left.obj", {-6.5f, 4.58f, -0.36f}, {-5.53f, 5.42f, 0.36f}, 0.05f},
        {"spotlight_left.obj", {-6.5f, 4.56f, -0.27f}, {-5.52f, 5.3f, 0.27f}, 0.05f},
        {"spotlight_right.obj", {5.52f, 4.56f, -0.27f}, {6.5f, 5.3f, 0.27f}, 0.05f},
        {"basketball.obj", {-0.8f, -0.8f, -0.8f}, {0.8f, 0.8f, 0.8f}, 0.01f},
        // A chamber beyond the section's end, closed by the wall with the door.
        {"exit.obj", {-6.7f, -0.2f, -20.6f}, {6.7f, 12.55f, -17}, 0.05f},
        {"exit_shield.obj", {-2, 6.5f, -19.93f}, {2, 8.5f, -19.85f}, 0.02f},
        // About two units long with the tail, paws on y = -1, looking toward -z.
        {"cat_.obj", {-0.46f, -1.0f, -0.95f}, {0.46f, 1.18f, 1.6f}, 0.05f},
        {"cap_middle.obj", {-0.3f, 0.55f, -0.55f}, {0.3f, 0.96f, 0.25f}, 0.05f},
    };
    return table;
}

}  // namespace

TEST(ModelExtents, EveryModelStandsWhereTheCourseExpectsIt)
{
    std::vector<std::string> covered;
    for (const Extent& row : extents()) {
        const std::string path = std::string("../Models/") + row.model;
        SCOPED_TRACE(path);
        covered.push_back(path);
        const Imported model = import(path);
        ASSERT_FALSE(model.positions.empty());
        glm::vec3 low = model.positions.front();
        glm::vec3 high = low;
        for (const glm::vec3& p : model.positions) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(::testing::Message() << "axis " << "xyz"[axis]);
            EXPECT_NEAR(low[axis], row.min[axis], row.tolerance);
            EXPECT_NEAR(high[axis], row.max[axis], row.tolerance);
        }
    }
    for (const std::string& path : everyModelPath()) {
        EXPECT_NE(std::find(covered.begin(), covered.end(), path), covered.end()) << path << " has no row";
    }
}

// The lamps' glass faces outward, but its normals point at the light behind
// it (where the course puts the lamp's light), so that the light reaches it
// in full and it looks lit.
bool litFromBehind(const Imported& model, std::size_t first, const glm::vec3& light)
{
    for (std::size_t k = first; k < first + 3; ++k) {
        if (glm::dot(model.normals[k], glm::normalize(light - model.positions[k])) < 0.999f) {
            return false;
        }
    }
    return true;
}

TEST(ModelFaces, NormalsAreUnitAndEveryTriangleWindsTowardThemButTheLampGlassFacesItsLight)
{
    const std::map<std::string, glm::vec3> lampLights = {{"../Models/lamp_left.obj", {-6, 5, 0}},
                                                         {"../Models/spotlight_left.obj", {-6, 5, 0}},
                                                         {"../Models/spotlight_right.obj", {6, 5, 0}}};
    for (const std::string& path : everyModelPath()) {
        SCOPED_TRACE(path);
        const Imported model = import(path);
        ASSERT_EQ(model.normals.size(), model.positions.size());
        const auto lamp = lampLights.find(path);
        int against = 0;
        int glass = 0;
        for (std::size_t i = 0; i + 2 < model.positions.size(); i += 3) {
            const glm::vec3 facing = glm::cross(model.positions[i + 1] - model.positions[i],
                                                model.positions[i + 2] - model.positions[i]);
            for (std::size_t k = i; k < i + 3; ++k) {
                ASSERT_NEAR(glm::length(model.normals[k]), 1.0f, 0.01f) << "corner " << k;
            }
            if (lamp != lampLights.end() && litFromBehind(model, i, lamp->second)) {
                ++glass;
                EXPECT_GT(glm::dot(facing, model.positions[i] - lamp->second), 0.0f) << "glass facing its light";
                continue;
            }
            const glm::vec3 carried = model.normals[i] + model.normals[i + 1] + model.normals[i + 2];
            against += glm::dot(facing, carried) < 0.0f ? 1 : 0;
        }
        EXPECT_EQ(against, 0);
        if (lamp != lampLights.end()) {
            EXPECT_GT(glass, 0) << "no glass lit by the lamp's light";
        }
    }
}
