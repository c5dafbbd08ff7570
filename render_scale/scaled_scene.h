#pragma once
// The 3-D view drawn on fewer pixels: the scene pass goes into a picture of
// a share of the window's size, which one linear-filtered copy then spreads
// over the whole window before the texts are drawn on it at full size. At
// 100 % the scene goes to the window as it always has, with no detour.
//
// The picture is made at the first frame that needs it and again only when
// its size changes (a resize, full screen, another share); a new game keeps it.

#include "render/scene_target.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

// The picture's size for a window and a share: each side rounded, at least one pixel.
glm::ivec2 scaledPictureSize(glm::ivec2 windowSize, int percent);

class ScaledScene final : public SceneTarget {
public:
    ScaledScene() = default;
    // Touches no GL: the context may be gone by then (release first).
    ~ScaledScene() override = default;
    ScaledScene(const ScaledScene&) = delete;
    ScaledScene& operator=(const ScaledScene&) = delete;

    // The share for the frames from the next scene pass on.
    void setPercent(int percent) { share = percent; }
    int percent() const { return share; }
    // Scene passes begun so far, at any share: frames that drew the 3-D view.
    long scenesBegun() const { return begun; }
    // The picture's size now; zero before the first scaled frame and after release.
    glm::ivec2 pictureSize() const { return size; }
    // Pictures made so far: one per size the scene was drawn at.
    long picturesMade() const { return made; }
    // Whether the latest scene pass went to the picture, not the window.
    bool drewOffscreen() const { return detour; }

    void beginScene() override;
    void presentScene() override;
    // The GL objects go, while the context still exists.
    void release();

private:
    bool makePicture(glm::ivec2 wanted);

    int share = 100;
    long begun = 0;
    long made = 0;
    bool unusable = false;  // the driver refused the picture: the scene stays on the window
    bool detour = false;  // this frame's scene goes to the picture
    glm::ivec2 size{0};
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
};
