#include "support/shown_window.h"

#include <GLFW/glfw3.h>
#include <X11/Xlib.h>

// From GLFW's native-access header, which would also want the XRandR headers.
extern "C" Display* glfwGetX11Display(void);

ShownWindow::ShownWindow(GLFWwindow* window) : shown(window) { glfwShowWindow(shown); }

ShownWindow::~ShownWindow()
{
    glfwHideWindow(shown);
    const GLFWwindowfocusfun listener = glfwSetWindowFocusCallback(shown, nullptr);
    // Once the server has done all that was asked, its events are all queued.
    XSync(glfwGetX11Display(), False);
    glfwPollEvents();
    glfwSetWindowFocusCallback(shown, listener);
}
