/*
 * Redirects the 3-D scene into an offscreen framebuffer smaller than the window and stretches it
 * back. In each frame beginScene settles whether the detour is taken and presentScene acts on that
 * same decision, so the two must be called in that order around the scene's drawing. The
 * framebuffer is kept between frames and rebuilt through makePicture only when the wanted size
 * differs from the present one.
 */
#include "render_scale/scaled_scene.h"

#include "app/entry.h"
#include "render_scale/scale_choice.h"

#include <algorithm>
#include <cmath>
#include <iostream>

glm::ivec2 scaledPictureSize(glm::ivec2 windowSize, int percent)
{
    const auto side = [percent](int pixels) {
        // Halves round up: 1366 pixels at 75 % are 1024.5 and give 1025. A side of 0 becomes 1.
        return std::max(1, static_cast<int>(std::lround(pixels * percent / 100.0)));
    };
    return {side(windowSize.x), side(windowSize.y)};
}

void ScaledScene::beginScene()
{
    ++begun;
    detour = share < fullRenderScale && !unusable;
    if (!detour) {
        return;
    }
    const glm::ivec2 wanted = scaledPictureSize({windowWidth, windowHeight}, share);
    if (wanted != size && !makePicture(wanted)) {
        detour = false;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
    // The picture still holds the colour and depth of the last scaled frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// One copy with a linear filter: the blit ignores the blending, depth,
// culling and polygon mode the scene left, which a drawn quad would have to
// set aside and put back, and on the software rasteriser it costs no more.
void ScaledScene::presentScene()
{
    if (!detour) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
}

void ScaledScene::release()
{
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
    }
    // A size of zero differs from any wanted size, so the next scaled scene makes a new picture.
    framebuffer = colour = depth = 0;
    size = glm::ivec2(0);
}

bool ScaledScene::makePicture(glm::ivec2 wanted)
{
    release();
    ++made;
    size = wanted;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        return true;
    }
    std::cerr << "Render scale: the driver cannot draw into a picture of " << size.x << "x" << size.y
              << " (status " << status << "); the scene is drawn at the window's size" << std::endl;
    release();
    // Stays set for the rest of the object's life, as release leaves it alone: later frames
    // neither try again nor repeat the message.
    unusable = true;
    return false;
}
