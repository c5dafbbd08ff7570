// The display option keys: one option per frame, in a fixed order, with the
// GL state they stand for and the lines they print.
#include "app/game_state.h"
#include "app/options.h"
#include "render/frame_renderer.h"
#include "render/texture.h"
#include "scene/draw_obj.h"
#include "scene/frustum.h"
#include "support/game_fixture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

// Taps the display option keys between frames and checks the option globals, the printed lines and
// the OpenGL state that follow. A frame draws first and handles the keys at its end, so a changed
// texture option shows in the filters only one frame later. A frame serves one option at most, and
// the other taps wait for later frames. The filter tests read back the textures of the models
// listed in renderedModels.
class OptionKeys : public GameTest {
protected:
    // Taps a key between two frames and returns what that frame printed.
    std::string tapAndStep(int key)
    {
        keys->tap(key);
        ::testing::internal::CaptureStdout();
        step();
        return ::testing::internal::GetCapturedStdout();
    }
};

// GL_POLYGON_MODE can return two values, one for front and one for back faces, so a single integer
// could be overrun. Callers get the first.
GLint glInteger(GLenum name)
{
    GLint values[2] = {};
    glGetIntegerv(name, values);
    return values[0];
}

TEST_F(OptionKeys, MipMappingCyclesThroughItsLabelsFromOff)
{
    EXPECT_EQ(mipMappingLabel, "off");
    EXPECT_EQ(mipMappingQuality, 1);
    EXPECT_EQ(tapAndStep(GLFW_KEY_F5), "set MipMap Quality to Linear\n");
    EXPECT_EQ(tapAndStep(GLFW_KEY_F5), "set MipMap Quality to off\n");
    EXPECT_EQ(tapAndStep(GLFW_KEY_F5), "set MipMap Quality to Nearest Neighbor\n");
    // The cycle has three positions, so the third tap brings the quality back to 1.
    EXPECT_EQ(mipMappingQuality, 1);
    EXPECT_EQ(mipMappingLabel, "Nearest Neighbor");
}

TEST_F(OptionKeys, TextureSamplingSwitchesBetweenItsTwoModes)
{
    EXPECT_EQ(tapAndStep(GLFW_KEY_F4), "set texture Quality to Nearest Neighbor\n");
    EXPECT_EQ(textureSamplingQuality, 0);
    EXPECT_EQ(tapAndStep(GLFW_KEY_F4), "set texture Quality to Bilinear\n");
    EXPECT_EQ(textureSamplingQuality, 1);
}

using Filters = std::set<std::pair<GLint, GLint>>;

// Leaves the model's texture bound, as the queries read whatever is bound. Equal pairs collapse in
// the set, so one entry at the end means that all the textures agree.
void addFilters(varn::scene::DrawObj& model, Filters& filters)
{
    glBindTexture(GL_TEXTURE_2D, model.getTexture()->id);
    GLint minFilter = 0;
    GLint magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    filters.insert({minFilter, magFilter});
}

// The filters each texture drawn in the latest frame was left with, the
// player's cap among them.
Filters filtersOfDrawnTextures()
{
    Filters filters;
    for (varn::scene::DrawObj* model : renderedModels) {
        addFilters(*model, filters);
        for (varn::scene::DrawObj* child : model->getChildren()) {
            addFilters(*child, filters);
        }
    }
    return filters;
}

TEST_F(OptionKeys, EveryDrawnTextureSamplesWithTheOptionsOfItsFrame)
{
    struct Row {
        const char* label;
        int key;  // tapped before the frame that is read; 0 for none
        GLint minFilter;
        GLint magFilter;
    };
    // The rows build on each other, since no option is reset between them. F4 turns the start's
    // GL_LINEAR_MIPMAP_NEAREST into GL_NEAREST_MIPMAP_NEAREST, and F5 then changes only the part
    // between levels, giving GL_NEAREST_MIPMAP_LINEAR.
    const Row rows[] = {
        {"start values", 0, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
        {"F4: nearest neighbour", GLFW_KEY_F4, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
        {"F5: linear between levels", GLFW_KEY_F5, GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        if (row.key != 0) {
            tapAndStep(row.key);  // the option changes at the end of that frame
        }
        step();
        ASSERT_GT(renderedModels.size(), 2u);
        // The whole set is compared, so a single texture left with other filters adds a second
        // pair and fails the row.
        EXPECT_EQ(filtersOfDrawnTextures(), (Filters{{row.minFilter, row.magFilter}}));
    }
}

TEST_F(OptionKeys, WireFrameAndAdditiveBlendingSetTheGlState)
{
    tapAndStep(GLFW_KEY_F3);
    EXPECT_TRUE(wireFrame);
    // Read right after the frame of the tap: this state is set when the key is handled and needs
    // no further frame.
    EXPECT_EQ(glInteger(GL_POLYGON_MODE), GL_LINE);
    tapAndStep(GLFW_KEY_F9);
    EXPECT_TRUE(transparencyBlend);
    EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(glInteger(GL_BLEND_DST_RGB), GL_ONE);
    tapAndStep(GLFW_KEY_F3);
    EXPECT_EQ(glInteger(GL_POLYGON_MODE), GL_FILL);
    tapAndStep(GLFW_KEY_F9);
    EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(glInteger(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(OptionKeys, OneOptionPerFrameInTheFixedOrder)
{
    // Tapped in another order than they are served: the frames below take F1, F3, F4 and then F8,
    // so neither the order of the taps nor that of the key numbers on their own list decides.
    keys->tap(GLFW_KEY_F4);
    keys->tap(GLFW_KEY_F3);
    keys->tap(GLFW_KEY_F8);
    keys->tap(GLFW_KEY_F1);
    step();
    EXPECT_TRUE(showHelp);
    EXPECT_FALSE(wireFrame);
    step();
    EXPECT_TRUE(wireFrame);
    EXPECT_EQ(textureSamplingQuality, 1);
    step();
    EXPECT_EQ(textureSamplingQuality, 0);
    EXPECT_FALSE(viewFrustumCulling);
    step();
    EXPECT_TRUE(viewFrustumCulling);
}

TEST_F(OptionKeys, AHeldKeyChangesNothingUntilLetGo)
{
    // The option changes on release, so three frames with the key down leave the help hidden.
    keys->press(GLFW_KEY_F1);
    stepFrames(3);
    EXPECT_FALSE(showHelp);
    keys->release(GLFW_KEY_F1);
    step();
    EXPECT_TRUE(showHelp);
}

TEST_F(OptionKeys, OptionsSurviveARestart)
{
    tapAndStep(GLFW_KEY_F3);
    tapAndStep(GLFW_KEY_F4);
    tapAndStep(GLFW_KEY_F8);
    gameEnded = true;
    keys->tap(GLFW_KEY_R);
    ::testing::internal::CaptureStdout();
    step();
    ::testing::internal::GetCapturedStdout();
    // Shows that the restart really took place; without it the options would survive trivially.
    EXPECT_FALSE(gameEnded);
    EXPECT_TRUE(wireFrame);
    EXPECT_EQ(glInteger(GL_POLYGON_MODE), GL_LINE);
    EXPECT_EQ(textureSamplingQuality, 0);
    EXPECT_TRUE(viewFrustumCulling);
}

}  // namespace
