/*
 * Reads the arguments from left to right and returns the outcome as a value. The first one that
 * fails sets the message, and those after it are not read.
 */
#include "app/arguments.h"

#include <sstream>

namespace {

// As a stream reads it: leading blanks skipped, whatever follows the value ignored.
template <typename T>
bool parseArgument(const char* text, T& value)
{
    std::istringstream stream(text);
    // "12abc" gives 12. "abc" fails and leaves an int at 0, not its default. A bool takes the
    // numbers 0 and 1, so "true" fails.
    stream >> value;
    return !stream.fail() && !stream.bad();
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    // argv[0] is counted too, so 4 means three arguments.
    if (argc != 4) {
        return line;
    }
    line.echo = std::string("You are executing '") + argv[0] + "'";
    if (!parseArgument(argv[1], line.width)) {
        line.failure = "Failed with the first command line argument. Give me a int!";
    } else if (!parseArgument(argv[2], line.height)) {
        line.failure = "Failed with the second command line argument. Give me a int!";
    } else if (!parseArgument(argv[3], line.fullScreen)) {
        line.failure = "Failed with the third command line argument. Give me a boolean!";
    }
    return line;
}
