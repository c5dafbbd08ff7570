#include "support/gl_fixture.h"

#include "app/entry.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace {

// The virtual X server now and then refuses a connection while many test
// processes come and go; a refusal that a short wait cures is no test failure.
bool initialiseGlfw()
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (glfwInit()) {
            return true;
        }
        const char* description = nullptr;
        glfwGetError(&description);
        std::cerr << "glfwInit failed (" << (description ? description : "no reason given") << "), retrying"
                  << std::endl;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return false;
}

}  // namespace

GLFWwindow* sharedTestWindow()
{
    static GLFWwindow* testWindow = [] {
        if (!initialiseGlfw()) {
            std::cerr << "glfwInit failed: is DISPLAY set (run under xvfb-run)?" << std::endl;
            std::abort();
        }
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        GLFWwindow* created = glfwCreateWindow(1024, 768, "test", nullptr, nullptr);
        if (!created) {
            std::cerr << "could not create the test window" << std::endl;
            std::abort();
        }
        glfwMakeContextCurrent(created);
        glewExperimental = GL_TRUE;
        if (glewInit() != GLEW_OK) {
            std::cerr << "glewInit failed" << std::endl;
            std::abort();
        }
        while (glGetError() != GL_NO_ERROR) {
        }
        // Keep Mesa's driver loaded to the end: unloading it at exit leaves
        // allocations LeakSanitizer cannot attribute.
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return created;
    }();
    window = testWindow;
    windowWidth = 1024;
    windowHeight = 768;
    glfwMakeContextCurrent(testWindow);
    return testWindow;
}

void GlTest::SetUp() { sharedTestWindow(); }
