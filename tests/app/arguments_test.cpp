// The command line as the entry reads it, without starting anything: the
// values, the line that names the program, and the message that ends it.
#include "app/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The program name fills the first slot, so three arguments arrive as a count of four. The
// pointers borrow from the strings in arguments, which live until the call has returned.
CommandLine parse(const std::vector<std::string>& arguments)
{
    std::vector<const char*> argv = {"./marrowgate"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

const std::string firstFails = "Failed with the first command line argument. Give me a int!";
const std::string secondFails = "Failed with the second command line argument. Give me a int!";
const std::string thirdFails = "Failed with the third command line argument. Give me a boolean!";

TEST(CommandLine, ThreeArgumentsAreReadAsAStreamReadsThem)
{
    // Reading stops at the first character that cannot continue the number, so "800px" gives 800,
    // "600.5" gives 600 and "1st" gives true. Leading blanks, a plus sign and leading zeros are
    // accepted. Negative and zero sizes pass too, because no range is checked beyond that of int,
    // whose two limits form the last row.
    const struct {
        std::vector<std::string> arguments;
        int width;
        int height;
        bool fullScreen;
    } cases[] = {
        {{"800", "600", "0"}, 800, 600, false},
        {{"1280", "1024", "1"}, 1280, 1024, true},
        {{"800px", "600.5", "1st"}, 800, 600, true},
        {{" \t640", "+480", "01"}, 640, 480, true},
        {{"-5", "0", "0"}, -5, 0, false},
        {{"2147483647", "-2147483648", "0"}, 2147483647, -2147483648, false},
    };
    for (const auto& good : cases) {
        const CommandLine line = parse(good.arguments);
        SCOPED_TRACE(::testing::PrintToString(good.arguments));
        EXPECT_EQ(line.failure, "");
        EXPECT_EQ(line.echo, "You are executing './marrowgate'");
        EXPECT_EQ(line.width, good.width);
        EXPECT_EQ(line.height, good.height);
        EXPECT_EQ(line.fullScreen, good.fullScreen);
    }
}

TEST(CommandLine, TheFirstBadArgumentNamesItsPlace)
{
    // A row with several bad values, such as "", "x", "y", reports the leftmost. 2147483648 and
    // -2147483649 each lie one step outside int. The flag accepts the numbers 0 and 1, so the word
    // "true" fails just as 2 does.
    const struct {
        std::vector<std::string> arguments;
        const std::string& failure;
    } cases[] = {
        {{"abc", "600", "0"}, firstFails},
        {{"", "x", "y"}, firstFails},
        {{"2147483648", "600", "0"}, firstFails},
        {{"800", "-2147483649", "0"}, secondFails},
        {{"800", "x600", "2"}, secondFails},
        {{"800", "600", "2"}, thirdFails},
        {{"800", "600", "true"}, thirdFails},
        {{"800", "600", "-1"}, thirdFails},
        {{"800", "600", ""}, thirdFails},
    };
    for (const auto& bad : cases) {
        const CommandLine line = parse(bad.arguments);
        EXPECT_EQ(line.failure, bad.failure) << ::testing::PrintToString(bad.arguments);
        // The echo is expected even when a value is bad, so the count alone decides whether it is
        // set.
        EXPECT_EQ(line.echo, "You are executing './marrowgate'");
    }
}

TEST(CommandLine, AnyOtherCountIsIgnoredSilently)
{
    // "800", "abc" holds a bad second value yet yields no failure: the count has to be checked
    // before a value is reported. The size then stays at the default of 1024 by 768.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{}, {"800"}, {"800", "abc"}, {"x", "y", "z", "w"}}) {
        const CommandLine line = parse(arguments);
        EXPECT_EQ(line.echo, "");
        EXPECT_EQ(line.failure, "");
        EXPECT_EQ(line.width, 1024);
        EXPECT_EQ(line.height, 768);
        EXPECT_FALSE(line.fullScreen);
    }
}

}  // namespace
