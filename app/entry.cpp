#include "app/entry.h"

#include "app/arguments.h"
#include "app/console.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/main_loop.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

[[noreturn]] void failStartup(const char* message)
{
    std::cout << message << std::endl;
    consolePause();
    std::exit(1);
}

// True when the three arguments were given: they win over the kept window.
bool applyCommandLine(int argc, char** argv, bool& fullScreen)
{
    const CommandLine line = parseCommandLine(argc, argv);
    if (line.echo.empty()) {
        return false;
    }
    std::cout << line.echo << std::endl;
    if (!line.failure.empty()) {
        failStartup(line.failure.c_str());
    }
    windowWidth = line.width;
    windowHeight = line.height;
    fullScreen = line.fullScreen;
    return true;
}

void openWindow(bool fullScreen)
{
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWmonitor* monitor = nullptr;
    if (fullScreen) {
        monitor = glfwGetPrimaryMonitor();
        glfwWindowHint(GLFW_REFRESH_RATE, 60);
    }
    // GLFW answers a zero size with no window but stops the whole program on a
    // negative one, so a size no window can have is not handed to it.
    const bool possibleSize = windowWidth > 0 && windowHeight > 0;
    window = possibleSize ? glfwCreateWindow(windowWidth, windowHeight, "Marrowgate!", monitor, nullptr) : nullptr;
    if (!window) {
        glfwTerminate();
        failStartup("ERROR: Could not open Window.");
    }
    glfwMakeContextCurrent(window);
}

void loadGlEntryPoints()
{
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        glfwTerminate();
        failStartup("ERROR: Could not init Glew.");
    }
    // Some drivers leave an error pending after glewInit under a core profile;
    // it is not the game's, so the first frame must not report it.
    while (glGetError() != GL_NO_ERROR) {
    }
}

}  // namespace

int runProgram(int argc, char** argv)
{
    runHooks(GamePoint::ProgramStart);
    windowWidth = startWindow.width;
    windowHeight = startWindow.height;
    bool fullScreen = false;
    windowFromCommandLine = applyCommandLine(argc, argv, fullScreen);

    if (!glfwInit()) {
        failStartup("ERROR: glfw init failed.");
    }
    openWindow(fullScreen);
    loadGlEntryPoints();
    // Until the setup, windowWidth and windowHeight still hold the size asked for.
    runHooks(GamePoint::WindowOpened);

    setupGame();
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    frameTime = input().getTime();
    mainLoop();
    return 0;
}
