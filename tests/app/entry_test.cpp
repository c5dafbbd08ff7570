// The command line as a player or a script meets it: the built game run as a
// child process from its runtime tree, with no terminal to wait on.
#include "support/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct ArgumentCase {
    std::vector<std::string> arguments;
    std::string message;
};

std::string echoLine() { return std::string("You are executing '") + MARROWGATE_GAME_BINARY + "'\n"; }

ProcessResult runGame(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {MARROWGATE_GAME_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runProcess(command, MARROWGATE_BIN_DIR, 30.0);
}

// Without a display any attempt to open a window would fail with the GLFW
// message; seeing only the argument message proves none was attempted.
class WithoutDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        savedDisplay = display ? display : "";
        unsetenv("DISPLAY");
    }
    void TearDown() override
    {
        if (!savedDisplay.empty()) {
            setenv("DISPLAY", savedDisplay.c_str(), 1);
        }
    }
    std::string savedDisplay;
};

TEST_F(WithoutDisplay, BadArgumentsStopBeforeAnyWindow)
{
    const std::vector<ArgumentCase> cases = {
        {{"abc", "600", "0"}, "Failed with the first command line argument. Give me a int!\n"},
        {{"800", "abc", "0"}, "Failed with the second command line argument. Give me a int!\n"},
        {{"800", "600", "true"}, "Failed with the third command line argument. Give me a boolean!\n"},
        {{"800", "600", "2"}, "Failed with the third command line argument. Give me a boolean!\n"},
        {{"800", "600", ""}, "Failed with the third command line argument. Give me a boolean!\n"},
    };
    for (const ArgumentCase& badCase : cases) {
        const ProcessResult result = runGame(badCase.arguments);
        EXPECT_EQ(result.exitStatus, 1) << badCase.message;
        EXPECT_EQ(result.output, echoLine() + badCase.message);
    }
}

TEST_F(WithoutDisplay, GoodArgumentsReachTheWindowSystem)
{
    // "800px" reads as 800: trailing characters after a number are ignored.
    const ProcessResult parsed = runGame({"800px", "600", "1"});
    EXPECT_EQ(parsed.exitStatus, 1);
    EXPECT_EQ(parsed.output, echoLine() + "ERROR: glfw init failed.\n");

    // Any other count than three is ignored without an echo.
    for (const std::vector<std::string>& ignored :
         std::vector<std::vector<std::string>>{{}, {"800"}, {"800", "abc"}, {"x", "y", "z", "w"}}) {
        const ProcessResult result = runGame(ignored);
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.output, "ERROR: glfw init failed.\n");
    }
}

TEST(WindowRefused, ASizeTheServerCannotMakeEndsWithTheWindowMessage)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    const ProcessResult result = runGame({"0", "600", "0"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.output, echoLine() + "ERROR: Could not open Window.\n");
}

}  // namespace
