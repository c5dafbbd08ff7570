/*
 * Turns releases of the function keys into display switches. Wireframe and blending write OpenGL
 * state at the moment of the toggle, and it stays until something sets it again; the other
 * switches change variables instead. The frame loop calls the handler after the buffer swap, so a
 * change shows in the next frame at the earliest.
 */
#include "app/options.h"

#include "app/keys.h"
#include "render/texture.h"
#include "scene/frustum.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <iostream>

bool showHelp = false;
bool wireFrame = false;
bool transparencyBlend = false;
std::string mipMappingLabel = "off";

namespace {

void toggleWireFrame()
{
    wireFrame = !wireFrame;
    glPolygonMode(GL_FRONT_AND_BACK, wireFrame ? GL_LINE : GL_FILL);
}

void toggleTransparencyBlend()
{
    transparencyBlend = !transparencyBlend;
    if (transparencyBlend) {
        // Source and destination are summed unweighted, so the blend ignores alpha and overlaps
        // brighten: 0.4 over 0.3 gives 0.7.
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void switchTextureSampling()
{
    textureSamplingQuality = textureSamplingQuality == 0 ? 1 : 0;
    std::cout << "set texture Quality to " << (textureSamplingQuality != 0 ? "Bilinear" : "Nearest Neighbor")
              << std::endl;
}

void switchMipMapping()
{
    // Steps through 0, 1, 2 and back to 0; the last branch also takes any other value to 0.
    if (mipMappingQuality == 0) {
        mipMappingQuality = 1;
        mipMappingLabel = "Nearest Neighbor";
    } else if (mipMappingQuality == 1) {
        mipMappingQuality = 2;
        mipMappingLabel = "Linear";
    } else {
        mipMappingQuality = 0;
        mipMappingLabel = "off";
    }
    std::cout << "set MipMap Quality to " << mipMappingLabel << std::endl;
}

}  // namespace

void handleOptionKeys()
{
    // The first released key acts; the others keep their sticky state for the next frame.
    if (keyReleased(GLFW_KEY_F1)) {
        showHelp = !showHelp;
    } else if (keyReleased(GLFW_KEY_F3)) {
        toggleWireFrame();
    } else if (keyReleased(GLFW_KEY_F9)) {
        toggleTransparencyBlend();
    } else if (keyReleased(GLFW_KEY_F4)) {
        switchTextureSampling();
    } else if (keyReleased(GLFW_KEY_F5)) {
        switchMipMapping();
    } else if (keyReleased(GLFW_KEY_F8)) {
        viewFrustumCulling = !viewFrustumCulling;
    }
}
