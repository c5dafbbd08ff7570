#include "app/window_size.h"

#include "app/camera.h"
#include "app/entry.h"
#include "app/game_setup.h"
#include "render/text_renderer.h"

bool windowHasArea() { return windowWidth > 0 && windowHeight > 0; }

float windowAspect()
{
    if (!windowHasArea()) {
        return projectionAspect;
    }
    return static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
}

void followWindowSize(int width, int height)
{
    windowWidth = width;
    windowHeight = height;
    if (!windowHasArea()) {
        return;
    }
    setPerspective(projectionFovY, windowAspect(), projectionNear, projectionFar);
    if (textProgram != nullptr) {
        uploadTextProjection(*textProgram, windowWidth, windowHeight);
    }
}
