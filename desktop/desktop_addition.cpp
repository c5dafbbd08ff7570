#include "desktop/desktop_addition.h"

#include "app/entry.h"
#include "app/hooks.h"
#include "app/key_table.h"
#include "app/window_request.h"
#include "desktop/display_mode.h"
#include "desktop/focus_pause.h"
#include "desktop/screenshot.h"
#include "desktop/window_icon.h"

#include <GLFW/glfw3.h>

namespace {

void dressWindow()
{
    setWindowIcon();
    const WindowRequest& asked = windowAskedFor();
    // A game opened in full screen (the command line's) leaves it for a
    // window of the size asked for.
    if (glfwGetWindowMonitor(window) != nullptr) {
        rememberWindowedSize(asked.width, asked.height);
    } else if (asked.fullScreen) {
        // Full screen kept from an earlier run: as F11 takes it, on the
        // monitor's own mode, and back to the kept window size on F11.
        toggleFullScreen();
    }
}

}  // namespace

void installDesktop()
{
    addHook(GamePoint::WindowOpened, dressWindow);
    addHook(GamePoint::GameSetUp, listenToWindowAttention);
    // The writer tells of the shots it has finished once a frame, and the
    // shots of the last frames are finished as the game quits.
    addHook(GamePoint::Controls, tellWrittenShots);
    addHook(GamePoint::Closing, finishShotsOnQuitting);
    bindKey(GLFW_KEY_F11, toggleFullScreen);
    bindKey(GLFW_KEY_ENTER, toggleFullScreen, KeyChord::WithAlt);
    bindKey(GLFW_KEY_F12, takeScreenshot);
}
