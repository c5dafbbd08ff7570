// The order a frame draws its models in, and which of them cannot show.
#include "render/draw_order.h"

#include "render/texture.h"
#include "scene/draw_obj.h"
#include "support/gl_fixture.h"
#include "support/temp_dir.h"

#include <FreeImage.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using varn::scene::DrawObj;

// A unit cube's two opposite corners are enough for a box.
const std::string cube = "v 0 0 0\nv 1 1 1\nv 1 0 0\nf 1 2 3\n";

// Builds real DrawObj cubes for the tests from one model file and one small picture. Each cube
// gets its own Texture record, so its transparency can differ from the others'.
class DrawOrder : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        model = dir.write("cube.obj", cube);
        FIBITMAP* image = FreeImage_Allocate(1, 1, 32);
        picture = (dir.path() / "grey.png").string();
        FreeImage_Save(FIF_PNG, image, picture.c_str(), 0);
        FreeImage_Unload(image);
    }

    // A cube with its lower corner at `at`, drawn with the given transparency.
    DrawObj* cubeAt(const glm::vec3& at, float transparency = 1.0f)
    {
        textures.push_back(std::make_unique<Texture>(picture.c_str(), transparency));
        // Building an object prints what it loads; the captured text is thrown away.
        testing::internal::CaptureStdout();
        objects.push_back(std::make_unique<DrawObj>(glm::translate(glm::mat4(1.0f), at), model.c_str(),
                                                    textures.back().get(), false, false));
        testing::internal::GetCapturedStdout();
        return objects.back().get();
    }

    TempDir dir;
    std::string model;
    std::string picture;
    std::vector<std::unique_ptr<Texture>> textures;
    // Declared after the textures so that the objects, which are given plain pointers to them, are
    // destroyed first.
    std::vector<std::unique_ptr<DrawObj>> objects;
};

// From the eye at the origin the opaque cubes come at 5, 8, 12 and 30, then the see-through ones
// at 20 and 10. The input is shuffled so that neither half is already in order.
TEST_F(DrawOrder, OpaqueNearToFarThenSeeThroughFarToNear)
{
    DrawObj* far = cubeAt({0, 0, -30});
    DrawObj* water = cubeAt({0, 0, -10}, 0.5f);
    DrawObj* near = cubeAt({0, 0, -5});
    DrawObj* farWater = cubeAt({0, 0, -20}, 0.5f);
    DrawObj* middle = cubeAt({0, 0, -12});
    DrawObj* ball = cubeAt({0, 0, -8}, 2.7f);  // above 1 draws as opaque
    std::vector<DrawObj*> models = {far, water, near, farWater, middle, ball};
    sortForDrawing(models, glm::vec3(0, 0, 0));
    EXPECT_EQ(models, (std::vector<DrawObj*>{near, ball, middle, far, farWater, water}));
}

TEST_F(DrawOrder, EqualDistancesKeepTheirOrder)
{
    DrawObj* left = cubeAt({-3, 0, -10});
    DrawObj* right = cubeAt({2, 0, -10});  // the same distance: the box centres are mirrored
    std::vector<DrawObj*> models = {right, left};
    // The box centres are at x -2.5 and 2.5, level with the eye in y and z, so both are exactly
    // 2.5 away. Listing right first shows that the input order counts, not the order of creation.
    sortForDrawing(models, glm::vec3(0, 0.5f, -9.5f));
    EXPECT_EQ(models, (std::vector<DrawObj*>{right, left}));
}

TEST_F(DrawOrder, OnlyBoxesWhollyBeyondOnePlaneOfTheViewAreOutside)
{
    const glm::mat4 projection = glm::perspective(1.0471976f, 4.0f / 3.0f, 0.1f, 40.0f);
    // The eye sits at the origin looking down negative z, so a case's coordinates are already view
    // coordinates. The far plane is at z -40: a cube at -40.5 reaches forward to -39.5 and crosses
    // it.
    const glm::mat4 viewProjection = projection * glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    struct Case {
        const char* label;
        glm::vec3 at;
        bool outside;
    };
    const Case cases[] = {
        {"ahead", {0, 0, -10}, false},
        {"behind the eye", {0, 0, 5}, true},
        {"around the eye", {-0.5f, -0.5f, -0.5f}, false},
        {"beyond the far plane", {0, 0, -60}, true},
        {"across the far plane", {0, 0, -40.5f}, false},
        {"far to the left", {-50, 0, -10}, true},
        {"above", {0, 30, -10}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outsideView(*cubeAt(c.at), viewProjection), c.outside) << c.label;
    }
}

}  // namespace
