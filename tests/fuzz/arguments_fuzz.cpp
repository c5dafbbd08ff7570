// The command line as anyone may type it: the input is cut at NUL bytes into
// arguments. The reader ends on every line, and what it makes of three
// arguments agrees with what the README promises, worked out here another
// way: width and height whole numbers in an int's range as the C library
// reads them (blanks before, anything after ignored), the flag 0 or 1.
#include "app/arguments.h"

#include "fuzz_check.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

void check(bool holds, const char* what) { require(holds, "arguments", what); }

std::optional<long long> leadingNumber(const std::string& text, long long low, long long high)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> splitAtNul(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            pieces.emplace_back();
        } else {
            pieces.back().push_back(static_cast<char>(data[i]));
        }
    }
    return pieces;
}

void checkThreeArguments(const std::vector<std::string>& arguments, const CommandLine& line)
{
    check(line.echo == "You are executing 'marrowgate'", "three arguments without the line naming the program");
    const std::optional<long long> width = leadingNumber(arguments[0], INT_MIN, INT_MAX);
    const std::optional<long long> height = leadingNumber(arguments[1], INT_MIN, INT_MAX);
    const std::optional<long long> flag = leadingNumber(arguments[2], 0, 1);
    if (!width) {
        check(line.failure == "Failed with the first command line argument. Give me a int!", "width");
    } else if (!height) {
        check(line.failure == "Failed with the second command line argument. Give me a int!", "height");
    } else if (!flag) {
        check(line.failure == "Failed with the third command line argument. Give me a boolean!", "flag");
    } else {
        check(line.failure.empty(), "a good line refused");
        check(line.width == *width && line.height == *height && line.fullScreen == (*flag == 1),
                "a good line read as other values");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> arguments = size == 0 ? std::vector<std::string>() : splitAtNul(data, size);
    if (arguments.size() > 5) {
        return 0;
    }
    std::vector<const char*> argv = {"marrowgate"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    const CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    if (arguments.size() == 3) {
        checkThreeArguments(arguments, line);
    } else {
        check(line.echo.empty() && line.failure.empty(), "another count than three was read");
        check(line.width == 1024 && line.height == 768 && !line.fullScreen, "another count than three changed the window");
    }
    return 0;
}
