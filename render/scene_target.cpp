/*
 * Keeps one pointer to a target it does not own, which must stay alive while set, and forwards the
 * scene pass to it.
 */
#include "render/scene_target.h"

namespace {

SceneTarget* currentTarget = nullptr;

}  // namespace

void setSceneTarget(SceneTarget* target) { currentTarget = target; }

SceneTarget* sceneTarget() { return currentTarget; }

void beginScenePass()
{
    if (currentTarget != nullptr) {
        currentTarget->beginScene();
    }
}

void presentScenePass()
{
    if (currentTarget != nullptr) {
        currentTarget->presentScene();
    }
}
