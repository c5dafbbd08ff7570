// Builds one shader program in a hidden window and reports the stages it
// linked, so that tests can watch the fatal paths from outside the process.
#include "render/shader_program.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <dlfcn.h>

#include <chrono>
#include <iostream>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 3) {
        return 2;
    }
    // The virtual X server may refuse a connection for a moment while many
    // test processes come and go.
    bool initialised = false;
    for (int attempt = 0; attempt < 10 && !initialised; ++attempt) {
        initialised = glfwInit() == GLFW_TRUE;
        if (!initialised) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    }
    if (!initialised) {
        return 2;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* probeWindow = glfwCreateWindow(64, 64, "probe", nullptr, nullptr);
    if (!probeWindow) {
        return 2;
    }
    glfwMakeContextCurrent(probeWindow);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        return 2;
    }
    // Keep Mesa's driver loaded past glfwTerminate, as the GL test fixture
    // does: unloaded, its last blocks show up as leaks of no known module.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    const ShaderProgram program(argv[1], argv[2], argc > 3 ? argv[3] : "");
    GLint attached = 0;
    glGetProgramiv(program.program, GL_ATTACHED_SHADERS, &attached);
    std::cout << "linked with " << attached << " stages" << std::endl;
    glfwTerminate();
    return 0;
}
