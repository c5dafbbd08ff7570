// The level's bookkeeping: where sections land, which are near the player,
// when the near answer is recomputed and which sections are dropped. Sections
// are made of a one-triangle model so that only the level's logic is tested.

#include "app/game_setup.h"
#include "level/level.h"
#include "render/shader_program.h"
#include "support/gl_fixture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using varn::scene::DrawObj;

namespace {

// A folder of this process's own, removed when the tests end.
class FixtureFolder {
public:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder. A folder left over under the same name is no error, since create_directories
    // accepts an existing one.
    FixtureFolder()
        : root(std::filesystem::temp_directory_path() / ("marrowgate_level_test_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(root);
    }
    ~FixtureFolder() { std::filesystem::remove_all(root); }
    // A copy would delete the folder in its own destructor while the original still needs it, so
    // copying is ruled out.
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

    const std::filesystem::path root;
};

// Writes the model file on the first call only. The string lives until the program ends, so a
// c_str() taken from the result stays valid after the call.
const std::string& triangleModel()
{
    // Constructed before the path that is built from it; as a static it is destroyed at exit,
    // which is when the folder goes.
    static const FixtureFolder folder;
    static const std::string path = [] {
        const auto file = folder.root / "triangle.obj";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anyone can open the file by the returned path.
        std::ofstream(file) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1\n";
        return file.string();
    }();
    return path;
}

// glm indexes by column first: column 3 holds the translation and its element 2 is z.
float zOf(const DrawObj* object) { return object->modelMatrix[3][2]; }

std::vector<float> startsOf(const std::vector<LevelSection*>& sections)
{
    std::vector<float> starts;
    for (const LevelSection* section : sections) {
        starts.push_back(section->startZ);
    }
    return starts;
}

class LevelTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // Function statics, so the programs are built in the first test and shared by the later
        // ones, while the global pointers are set again before each test. The paths are relative,
        // so the tests depend on the working directory.
        static ShaderProgram scene("../Shader/normals.vert", "../Shader/normals.frag", "");
        static ShaderProgram depth("../Shader/depthshader.vert", "../Shader/depthshader.frag", "");
        normalsProgram = &scene;
        depthProgram = &depth;
        viewFrustum = nullptr;
    }

    // Model loading announces itself on stdout; keep the test output readable.
    static std::unique_ptr<DrawObj> object(const glm::mat4& modelMatrix = glm::mat4(1.0f))
    {
        ::testing::internal::CaptureStdout();
        auto made = std::make_unique<DrawObj>(modelMatrix, triangleModel().c_str(), nullptr, false, false);
        ::testing::internal::GetCapturedStdout();
        return made;
    }

    // The section is given raw pointers to its floor and tube first and is handed their ownership
    // afterwards. That order matters: once moved from, a unique_ptr is null and get() would yield
    // nothing. The objects themselves do not move, so the raw pointers stay good.
    static std::unique_ptr<LevelSection> section(float length = 17.0f)
    {
        auto floor = object();
        auto tube = object();
        auto made = std::make_unique<LevelSection>(length, floor.get(), tube.get());
        made->keep(std::move(floor), nullptr);
        made->keep(std::move(tube), nullptr);
        return made;
    }

    // Keeping an object and listing it are separate steps: keep takes the ownership and returns
    // the pointer that addObject then registers.
    static DrawObj* addObject(LevelSection& target, const glm::mat4& modelMatrix = glm::mat4(1.0f))
    {
        DrawObj* added = target.keep(object(modelMatrix), nullptr);
        target.addObject(added);
        return added;
    }

    static PointLight* addLight(LevelSection& target, glm::vec3 position)
    {
        auto light = std::make_unique<PointLight>();
        light->position = position;
        PointLight* added = target.keep(std::move(light));
        target.addLight(added);
        return added;
    }

    // Placement happens in addSection, so whatever should be shifted along the course must be in
    // the section before this call.
    static LevelSection* append(Level& level, std::unique_ptr<LevelSection> added)
    {
        LevelSection* kept = level.keep(std::move(added));
        level.addSection(kept);
        return kept;
    }

    // With the default length of 17, section i starts at -17 * i; a course of 27 has its last
    // start at -442.
    static void fillCourse(Level& level, int sections)
    {
        for (int i = 0; i < sections; ++i) {
            append(level, section());
        }
    }

    static std::string resetOutput(Level& level)
    {
        ::testing::internal::CaptureStdout();
        level.reset();
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(LevelTest, AnEmptyLevelHasNoLengthAndNoSections)
{
    Level level;
    EXPECT_EQ(level.length, 0.0f);
    EXPECT_EQ(level.getLength(), 0);
    EXPECT_TRUE(level.getSections().empty());
    EXPECT_TRUE(level.getNearSections(0.0f).empty());
    EXPECT_TRUE(level.nearSections.empty());
    EXPECT_EQ(resetOutput(level), "0\n");
}

TEST_F(LevelTest, SectionsAreLaidEndToEndWithTheirObjectsAndLights)
{
    Level level;
    std::vector<LevelSection*> added;
    std::vector<DrawObj*> extras;
    std::vector<PointLight*> lights;
    for (int i = 0; i < 3; ++i) {
        auto made = section();
        extras.push_back(addObject(*made));
        lights.push_back(addLight(*made, {1.0f, 2.0f, -3.0f}));
        added.push_back(append(level, std::move(made)));
    }

    const float expectedStart[] = {0.0f, -17.0f, -34.0f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(added[i]->startZ, expectedStart[i]);
        EXPECT_EQ(zOf(added[i]->getFloor()), expectedStart[i]);
        EXPECT_EQ(zOf(added[i]->getTube()), expectedStart[i]);
        EXPECT_EQ(zOf(extras[i]), expectedStart[i]);
        // The light keeps its x and y, and its local z of -3 is shifted by the section's start:
        // -3, -20 and -37.
        EXPECT_EQ(lights[i]->position, glm::vec3(1.0f, 2.0f, -3.0f + expectedStart[i]));
    }
    // The course runs toward negative z, so the length is a negative sum: 3 * -17.
    EXPECT_EQ(level.length, -51.0f);
    EXPECT_EQ(level.getLength(), -51);
    EXPECT_EQ(level.allSections, added);
    EXPECT_EQ(level.activeSections, added);
    EXPECT_EQ(level.getSections(), added);
}

// Rotation times translation gives (-17, 0, 0); the opposite order would leave the object at z =
// -17. The first section is there only so that the second has an offset to apply. The comparison
// allows a tolerance because the cosine of a quarter turn is not exactly zero in floats.
TEST_F(LevelTest, PlacingAppliesTheCourseOffsetInTheObjectsOwnFrame)
{
    Level level;
    append(level, section());
    auto made = section();
    // A quarter turn about y maps the course's -17 along z onto -17 along x.
    DrawObj* turned = addObject(*made, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0)));
    append(level, std::move(made));

    EXPECT_NEAR(turned->modelMatrix[3][0], -17.0f, 1e-4f);
    EXPECT_NEAR(turned->modelMatrix[3][2], 0.0f, 1e-4f);
}

TEST_F(LevelTest, WhatIsAddedAfterTheSectionWasPlacedStaysLocal)
{
    Level level;
    append(level, section());
    LevelSection* second = append(level, section());
    DrawObj* late = addObject(*second, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -2)));
    PointLight* lateLight = addLight(*second, {0.0f, 5.0f, -4.0f});

    // Shifted with its section, the object would stand at -19 and the light at -21.
    EXPECT_EQ(zOf(late), -2.0f);
    EXPECT_EQ(lateLight->position.z, -4.0f);
    EXPECT_EQ(second->getObjects().back(), late);
}

TEST_F(LevelTest, TheLengthIsTruncatedTowardZero)
{
    Level level;
    append(level, section(16.5f));
    EXPECT_EQ(level.length, -16.5f);
    // Rounding down would give -17.
    EXPECT_EQ(level.getLength(), -16);
}

TEST_F(LevelTest, NearSectionsReachThreeAheadAndAreCachedForOneSectionLength)
{
    Level level;
    fillCourse(level, 27);

    EXPECT_EQ(startsOf(level.getNearSections(0.0f)), (std::vector<float>{0.0f, -17.0f, -34.0f}));
    // The scratch list tells the two paths apart: it is filled after a fresh computation and empty
    // after a cached answer.
    EXPECT_FALSE(level.scratchSections.empty());
    EXPECT_EQ(level.refreshDistance, 17.0f);
    // Up to and including |z| = 17 the cache answers, although a fresh
    // computation at -17 would add the section at -51.
    EXPECT_EQ(startsOf(level.getNearSections(-17.0f)), (std::vector<float>{0.0f, -17.0f, -34.0f}));
    EXPECT_TRUE(level.scratchSections.empty());
    // The sign of z does not matter, only the distance from the start.
    EXPECT_EQ(startsOf(level.getNearSections(17.0f)), (std::vector<float>{0.0f, -17.0f, -34.0f}));

    // Just past 17 the list is computed anew. The start at -68 is 50.5 ahead and counts as near,
    // whereas at z = 0 the start at -51, exactly 51 ahead, did not. The next refresh distance is
    // 17.5 + 17 = 34.5.
    EXPECT_EQ(startsOf(level.getNearSections(-17.5f)),
              (std::vector<float>{0.0f, -17.0f, -34.0f, -51.0f, -68.0f}));
    EXPECT_EQ(level.refreshDistance, 34.5f);
    EXPECT_EQ(startsOf(level.getSections()), startsOf(level.nearSections));
}

TEST_F(LevelTest, SectionsExactlyAtTheWindowEdgesAreNeitherNearNorDropped)
{
    Level level;
    fillCourse(level, 27);

    // The start section is 27 behind: outside the window.
    EXPECT_EQ(startsOf(level.getNearSections(-27.0f)), (std::vector<float>{-17.0f, -34.0f, -51.0f, -68.0f}));
    // Not being near is not enough to be dropped: that takes a start more than 34 behind.
    EXPECT_EQ(level.activeSections.size(), 27u);

    // A fresh level is needed, because the query at -27 moved the first one's refresh distance to
    // 44 and -34 would be answered from its cache.
    Level other;
    fillCourse(other, 27);
    // The start section is exactly 34 behind: kept.
    other.getNearSections(-34.0f);
    EXPECT_EQ(other.activeSections.size(), 27u);
}

TEST_F(LevelTest, OnlyTheHeadIsDroppedPerRecomputationAndNeverTheLastSection)
{
    Level level;
    fillCourse(level, 4);

    // Sections at 0 and -17 are both more than 34 behind; one goes.
    level.getNearSections(-51.5f);
    EXPECT_EQ(startsOf(level.activeSections), (std::vector<float>{-17.0f, -34.0f, -51.0f}));
    // Still cached: nothing more is dropped.
    level.getNearSections(-60.0f);
    EXPECT_EQ(level.activeSections.size(), 3u);

    // Each jump passes the previous refresh distance (68.5, then 1017), so both calls recompute
    // and drop one head each: -17, then -34.
    level.getNearSections(-1000.0f);
    level.getNearSections(-2000.0f);
    EXPECT_EQ(startsOf(level.activeSections), (std::vector<float>{-51.0f}));
    level.getNearSections(-3000.0f);
    EXPECT_EQ(startsOf(level.activeSections), (std::vector<float>{-51.0f}));
    // Dropping touches only the active list; the full list keeps all four sections for a later
    // reset.
    EXPECT_EQ(level.allSections.size(), 4u);
}

TEST_F(LevelTest, ResetPrintsTheSectionCountAndBringsBackDroppedSections)
{
    Level level;
    fillCourse(level, 27);
    level.getNearSections(-100.0f);
    level.getNearSections(-200.0f);
    // The second query lies beyond the first one's refresh distance of 117, so two heads are gone.
    // Without that the checks on the restored list would prove nothing.
    ASSERT_EQ(level.activeSections.size(), 25u);
    const std::vector<LevelSection*> cached = level.nearSections;
    const float cachedDistance = level.refreshDistance;

    EXPECT_EQ(resetOutput(level), "27\n");
    EXPECT_EQ(level.activeSections, level.allSections);
    // Reset restores the active list but leaves the near list and its refresh distance, 217 here,
    // as the last query set them.
    EXPECT_EQ(level.nearSections, cached);
    EXPECT_EQ(level.refreshDistance, cachedDistance);
}

}  // namespace
