#include "app/entry.h"

// Apart from the entry point so that tests can own the window without the program.
int windowWidth = 1024;
int windowHeight = 768;
GLFWwindow* window = nullptr;
