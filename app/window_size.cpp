/*
 * Keeps windowWidth and windowHeight in step with the framebuffer and passes a new size on to the
 * viewport, the perspective and the text projection. followFramebuffer() sets the viewport and
 * hands over to followWindowSize(), which must store the size first because windowAspect() reads
 * it from there.
 */
#include "app/window_size.h"

#include "app/camera.h"
#include "app/entry.h"
#include "app/game_setup.h"
#include "render/text_renderer.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cmath>

FramebufferSizeReader framebufferSizeReader = glfwGetFramebufferSize;

bool windowHasArea() { return windowWidth > 0 && windowHeight > 0; }

float windowAspect()
{
    if (!windowHasArea()) {
        return projectionAspect;
    }
    return static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
}

glm::ivec2 framebufferPixels(int width, int height)
{
    int unitsWide = 0;
    int unitsHigh = 0;
    glfwGetWindowSize(window, &unitsWide, &unitsHigh);
    int pixelsWide = 0;
    int pixelsHigh = 0;
    framebufferSizeReader(window, &pixelsWide, &pixelsHigh);
    // A minimised window tells no scale; its size is 0 either way.
    if (unitsWide <= 0 || unitsHigh <= 0 || pixelsWide <= 0 || pixelsHigh <= 0) {
        return glm::ivec2(width, height);
    }
    // Each axis has its own scale, and the result is rounded to the nearest pixel: a window of
    // 800x600 units with 1600x1200 pixels gives 2.0, so 1024x768 becomes 2048x1536.
    const double scaleX = static_cast<double>(pixelsWide) / unitsWide;
    const double scaleY = static_cast<double>(pixelsHigh) / unitsHigh;
    return glm::ivec2(static_cast<int>(std::lround(width * scaleX)), static_cast<int>(std::lround(height * scaleY)));
}

void readFramebufferSize() { framebufferSizeReader(window, &windowWidth, &windowHeight); }

void followWindowSize(int width, int height)
{
    windowWidth = width;
    windowHeight = height;
    if (!windowHasArea()) {
        return;
    }
    setPerspective(projectionFovY, windowAspect(), projectionNear, projectionFar);
    // Without a text program only the perspective is rebuilt.
    if (textProgram != nullptr) {
        uploadTextProjection(*textProgram, windowWidth, windowHeight);
    }
}

void followFramebuffer(int pixelWidth, int pixelHeight)
{
    glViewport(0, 0, pixelWidth, pixelHeight);
    followWindowSize(pixelWidth, pixelHeight);
}
