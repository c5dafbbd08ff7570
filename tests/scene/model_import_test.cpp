/*
 * Feeds short OBJ texts to the model importer and checks the flat lists it fills: indices,
 * positions, texture coordinates and normals. Each text goes into a temporary directory, and the
 * import helper hands back the lists with an ok flag; the last test calls loadModel itself because
 * it needs a list that already holds something. Throughout, the expected layout is one vertex per
 * triangle corner, with nothing shared between triangles.
 */
#include "scene/model_import.h"

#include "support/stdin_redirect.h"
#include "support/imported_model.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Two triangles sharing an edge, with texture coordinates and normals.
const char* const twoTriangles = R"(v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
vn 0 1 0
f 1/1/1 2/2/1 3/3/1
f 1/1/2 3/3/2 4/4/2
)";

// The same outline as twoTriangles in a single face, so splitting it must give 2 x 3 = 6 corners.
const char* const quad = R"(v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
f 1/1/1 2/2/1 3/3/1 4/4/1
)";

// The empty middle slot in 1//1 means the face names no texture coordinate, so that list is
// expected to stay empty.
const char* const noUvs = R"(v 0 0 0
v 1 0 0
v 1 1 0
vn 0 0 1
f 1//1 2//1 3//1
)";

const char* const noNormals = R"(v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
f 1/1 2/2 3/3
f 1/1 3/3 4/4
)";

// OBJ numbers vertices through the whole file, so the second object's faces begin at 4. It lies at
// z = 5, which tells its vertices from the first object's at z = 0.
const char* const twoObjects = R"(o first
v 0 0 0
v 1 0 0
v 1 1 0
f 1 2 3
o second
v 0 0 5
v 1 0 5
v 1 1 5
v 0 1 5
f 4 5 6
f 4 6 7
)";

// Points and a line before any face: the importer's first mesh has no triangle.
const char* const pointsFirst = R"(v 0 0 0
v 1 0 0
v 1 1 0
p 1 2 3
l 1 2
f 1 2 3
)";

struct CountCase {
    const char* label;
    const char* obj;
    std::size_t indices;
    std::size_t positions;
    std::size_t uvs;
    std::size_t normals;
};

// GoogleTest prints a failing parameter through this operator, so the label appears instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const CountCase& c) { return out << c.label; }

class LoadModelCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(LoadModelCounts, GivesOneVertexPerTriangleCorner)
{
    const CountCase& c = GetParam();
    TempDir dir;
    const Imported model = import(dir.write("model.obj", c.obj));
    ASSERT_TRUE(model.ok);
    EXPECT_EQ(model.indices.size(), c.indices);
    EXPECT_EQ(model.positions.size(), c.positions);
    EXPECT_EQ(model.uvs.size(), c.uvs);
    EXPECT_EQ(model.normals.size(), c.normals);
    // Index k names vertex k. Sharing corners would turn twoTriangles into four vertices with the
    // indices 0 1 2 0 2 3, and this loop would fail at the fourth.
    for (std::size_t k = 0; k < model.indices.size(); ++k) {
        EXPECT_EQ(model.indices[k], k) << "index " << k;
    }
}

// A text without normals still yields one entry, not none and not one per corner. The last case
// must report success with every list empty. The labels become test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, LoadModelCounts,
                         ::testing::Values(CountCase{"two_triangles", twoTriangles, 6, 6, 6, 6},
                                           CountCase{"quad", quad, 6, 6, 6, 6},
                                           CountCase{"no_uvs", noUvs, 3, 3, 0, 3},
                                           CountCase{"no_normals", noNormals, 6, 6, 6, 1},
                                           CountCase{"first_of_two_objects", twoObjects, 3, 3, 0, 1},
                                           CountCase{"points_and_lines_first", pointsFirst, 0, 0, 0, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(LoadModel, KeepsFaceOrderAndUnflippedCoordinates)
{
    TempDir dir;
    const Imported model = import(dir.write("model.obj", twoTriangles));
    ASSERT_EQ(model.positions.size(), 6u);
    const std::vector<glm::vec3> corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // A vertical flip would turn the first pair (0, 0) into (0, 1).
    const std::vector<glm::vec2> uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    // Corners 1 and 3 occur in both faces at the same position but with different normals, so each
    // face has to keep its own copy.
    const std::vector<glm::vec3> normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(model.positions, corners);
    EXPECT_EQ(model.uvs, uvs);
    EXPECT_EQ(model.normals, normals);
}

TEST(LoadModel, SplitsAQuadIntoTwoTrianglesOfItsOwnCorners)
{
    TempDir dir;
    const Imported model = import(dir.write("quad.obj", quad));
    // The split runs along the diagonal from the first corner to the third: 1 2 3, then 1 3 4.
    const std::vector<glm::vec3> corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(model.positions, corners);
}

TEST(LoadModel, GivesOneZeroNormalWithoutNormals)
{
    TempDir dir;
    const Imported model = import(dir.write("model.obj", noNormals));
    ASSERT_EQ(model.normals.size(), 1u);
    EXPECT_EQ(model.normals[0], glm::vec3(0.0f));
}

TEST(LoadModel, TakesOnlyTheFirstObject)
{
    TempDir dir;
    const Imported model = import(dir.write("model.obj", twoObjects));
    for (const glm::vec3& p : model.positions) {
        EXPECT_EQ(p.z, 0.0f);
    }
}

TEST(LoadModel, MissingFileReportsOnStandardErrorWithoutWaiting)
{
    TempDir dir;
    const std::string missing = (dir.path() / "missing.obj").string();
    const StdinFromDevNull noPerson;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    const Imported model = import(missing);
    // Both captures end before the first check, because a failure message printed during a capture
    // would be swallowed with the importer's output.
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(model.ok);
    EXPECT_NE(err.find("Unable to open file \"" + missing + "\""), std::string::npos) << err;
    EXPECT_NE(err.back(), '\n') << "the importer's text goes out as it is";
    EXPECT_EQ(out, "");
    EXPECT_TRUE(model.indices.empty());
    EXPECT_TRUE(model.positions.empty());
    EXPECT_TRUE(model.uvs.empty());
    EXPECT_TRUE(model.normals.empty());
}

TEST(LoadModel, AppendsToWhatTheListsHold)
{
    TempDir dir;
    Imported model;
    // Only the positions get an entry beforehand, so 1 + 3 = 4 are expected after the import.
    model.positions.emplace_back(9.0f, 9.0f, 9.0f);
    model.ok = loadModel(dir.write("model.obj", noUvs).c_str(), model.indices, model.positions, model.uvs,
                         model.normals);
    ASSERT_TRUE(model.ok);
    ASSERT_EQ(model.positions.size(), 4u);
    EXPECT_EQ(model.positions[0], glm::vec3(9.0f));
    // The new indices start at 0 even though position 0 is the older entry. They count from the
    // model's own first corner, so they match the lists only if those were empty before the call.
    EXPECT_EQ(model.indices, (std::vector<std::uint16_t>{0, 1, 2}));
}

}  // namespace
