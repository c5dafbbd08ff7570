#include "app/main_loop.h"

#include "app/camera.h"
#include "app/entry.h"
#include "app/game_end.h"
#include "app/game_rules.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/keys.h"
#include "app/options.h"
#include "app/sound_output.h"
#include "app/window_size.h"
#include "render/frame_renderer.h"
#include "scene/frustum.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <iostream>

void onWindowResize(GLFWwindow*, int width, int height)
{
    std::cout << "Window resize" << std::endl;
    const glm::ivec2 pixels = framebufferPixels(width, height);
    followFramebuffer(pixels.x, pixels.y);
}

void onFramebufferResize(GLFWwindow*, int width, int height) { followFramebuffer(width, height); }

namespace {

void advanceClock()
{
    const double now = input().getTime();
    deltaTime = static_cast<float>(now - frameTime);
    frameTime = now;
}

void reportGlError()
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        std::cout << "ERROR: OPENGL Error" << static_cast<unsigned>(error) << std::endl;
    }
}

// The game advances and is drawn in one: its rules run inside the renderer.
void playFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    uploadViewProjection();
    updateFrustum();
    if (gameStarted && !gamePaused) {
        updateGame();
    }
    renderFrame();
}

}  // namespace

void runFrame()
{
    runHooks(GamePoint::FrameBegins);
    advanceClock();
    // A minimised window shows nothing, and the game waits for it to come back.
    if (windowHasArea()) {
        playFrame();
    }
    // Whoever keeps the end of a game hears of it outside the draw, and
    // before R may start the next one.
    tellGameEnd();
    handleControlKeys();
    runHooks(GamePoint::Controls);
    glfwSwapBuffers(window);
    pollInput();
    reportGlError();
    handleOptionKeys();
    soundOutput().update(frameTime);
}

void mainLoop()
{
    while (!glfwWindowShouldClose(window)) {
        runFrame();
    }
    shutdownGame();
    runHooks(GamePoint::Closing);
    glfwTerminate();
}
