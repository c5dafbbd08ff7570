#include "support/window_title.h"

#include <GLFW/glfw3.h>
#include <X11/Xlib.h>

// From GLFW's native-access header, which would also want the XRandR headers.
extern "C" {
Display* glfwGetX11Display(void);
Window glfwGetX11Window(GLFWwindow* window);
}

std::string windowTitle(GLFWwindow* titled)
{
    char* name = nullptr;
    XFetchName(glfwGetX11Display(), glfwGetX11Window(titled), &name);
    std::string title = name ? name : "";
    if (name) {
        XFree(name);
    }
    return title;
}
