#include "app/entry.h"

#include "app/arguments.h"
#include "app/console.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/main_loop.h"
#include "app/window_request.h"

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

// The three arguments, when given, win over the window the ProgramStart hooks asked for.
void applyCommandLine(int argc, char** argv, bool& fullScreen)
{
    const CommandLine line = parseCommandLine(argc, argv);
    if (line.echo.empty()) {
        return;
    }
    std::cout << line.echo << std::endl;
    if (!line.failure.empty()) {
        failStartup(line.failure.c_str());
    }
    askForWindow({line.width, line.height, line.fullScreen});
    fullScreen = line.fullScreen;
}

void openWindow(bool fullScreen)
{
    const int width = windowAskedFor().width;
    const int height = windowAskedFor().height;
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
    const bool possibleSize = width > 0 && height > 0;
    window = possibleSize ? glfwCreateWindow(width, height, "Marrowgate!", monitor, nullptr) : nullptr;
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
    // The command line's full screen; one kept from an earlier run is the
    // desktop support's to take up once the window is open.
    bool fullScreen = false;
    applyCommandLine(argc, argv, fullScreen);

    if (!glfwInit()) {
        failStartup("ERROR: glfw init failed.");
    }
    openWindow(fullScreen);
    loadGlEntryPoints();
    runHooks(GamePoint::WindowOpened);

    setupGame();
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    frameTime = input().getTime();
    mainLoop();
    return 0;
}
