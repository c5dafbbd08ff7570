#pragma once
// Where the frame renderer draws the 3-D scene.
//
// The window itself, unless an addition hands the renderer a target of its
// own. A target takes the scene pass after the depth pass, and puts its
// picture on the window before the texts, which are always drawn on the
// window at its full size.

class SceneTarget {
public:
    virtual ~SceneTarget() = default;
    // After the depth pass, before the first model: the scene's framebuffer
    // bound, its viewport set and its colour and depth cleared. A target may
    // choose the window for this frame, and then changes nothing.
    virtual void beginScene() = 0;
    // After the last model: the scene's picture on the window, and the
    // window bound again with its own viewport, as the texts expect.
    virtual void presentScene() = 0;
};

// nullptr: the window. The caller keeps ownership.
void setSceneTarget(SceneTarget* target);
SceneTarget* sceneTarget();
// Around the scene pass of the frame renderer; nothing while there is no target.
void beginScenePass();
void presentScenePass();
