// The GL state each scene model is drawn with: back faces and blending left
// out only where they cannot show, and everything drawn as before while F3
// or F9 is on.
#include "app/game_setup.h"
#include "app/options.h"
#include "render/draw_order.h"
#include "render/draw_state.h"
#include "render/frame_renderer.h"
#include "render/texture.h"
#include "scene/draw_obj.h"
#include "support/game_fixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace {

using varn::scene::DrawObj;

class ModelDrawState : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        step();
    }

    void TearDown() override
    {
        wireFrame = false;
        transparencyBlend = false;
        endModelDrawState();
        GameTest::TearDown();
    }
};

DrawObj* firstPlainModel()
{
    for (DrawObj* model : renderedModels) {
        if (model != player && model->children.empty() && !seeThrough(*model)) {
            return model;
        }
    }
    return nullptr;
}

TEST_F(ModelDrawState, BacksAndBlendingAreLeftOutOnlyWhereNoOneCouldSeeThem)
{
    DrawObj* plain = firstPlainModel();
    ASSERT_NE(plain, nullptr);
    ASSERT_FALSE(player->children.empty());  // the cap

    enum class Kind { Plain, SeeThrough, WithChildren };
    struct Row {
        const char* label;
        Kind kind;
        bool wireFrame;
        bool additive;
        bool blend;
        bool cull;
    };
    const Row rows[] = {
        {"opaque", Kind::Plain, false, false, false, true},
        {"see-through", Kind::SeeThrough, false, false, true, false},
        {"the player, who draws the cap", Kind::WithChildren, false, false, false, false},
        {"opaque in wireframe", Kind::Plain, true, false, false, false},
        {"opaque, colours added up", Kind::Plain, false, true, true, false},
        {"see-through, colours added up", Kind::SeeThrough, false, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        wireFrame = row.wireFrame;
        transparencyBlend = row.additive;
        DrawObj& model = row.kind == Kind::WithChildren ? *player : *plain;
        const float transparency = model.texture->transparency;
        if (row.kind == Kind::SeeThrough) {
            model.texture->transparency = 0.5f;
        }
        applyModelDrawState(model);
        model.texture->transparency = transparency;

        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, row.blend);
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, row.cull);
    }

    // What is drawn after the models, the texts and the next depth pass,
    // finds blending on and both faces drawn, as before the models.
    endModelDrawState();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

}  // namespace
