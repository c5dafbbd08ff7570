#pragma once
// The command line, read without side effects: what the program prints and
// does with it is decided here, and done by the entry.

#include <string>

struct CommandLine {
    int width = 1024;
    int height = 768;
    bool fullScreen = false;
    std::string echo;     // the line that names the program, when three arguments came; else empty
    std::string failure;  // the message that ends the program with status 1; empty when the line is good
};

// Exactly three arguments are read, or none: width and height as whole
// numbers, the full-screen flag as 0 or 1. Any other count is ignored.
CommandLine parseCommandLine(int argc, const char* const* argv);
