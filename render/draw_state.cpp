#include "render/draw_state.h"

#include "app/options.h"
#include "render/draw_order.h"
#include "scene/draw_obj.h"

#include <GL/glew.h>

namespace {

void setCapability(GLenum capability, bool on)
{
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// A model that draws others (the player with its cap) passes its state on
// to them, so it keeps both faces.
bool backsHidden(const varn::scene::DrawObj& model) { return model.children.empty(); }

}  // namespace

void applyModelDrawState(const varn::scene::DrawObj& model)
{
    const bool opaque = !seeThrough(model);
    setCapability(GL_BLEND, transparencyBlend || !opaque);
    const bool cull = !transparencyBlend && !wireFrame && opaque && backsHidden(model);
    setCapability(GL_CULL_FACE, cull);
    if (cull) {
        glCullFace(GL_BACK);
    }
}

void endModelDrawState()
{
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}
