// The pieces the readers of the player's files share: bounded lines, and
// whole numbers read within a bound whatever their digits.
#include "storage/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lets a failed comparison print a word for the reading. The switch has no default, so a compiler
// that warns about unhandled enumerators points here when one is added.
const char* nameOf(NumberReading reading)
{
    switch (reading) {
    case NumberReading::Read:
        return "Read";
    case NumberReading::Below:
        return "Below";
    case NumberReading::Above:
        return "Above";
    case NumberReading::NotANumber:
        return "NotANumber";
    }
    return "?";
}

// A number past a bound comes back as that bound with Above or Below, as -3 in [-10, -5] gives
// Above and -5, while text that is no number gives 0 even where the low bound is -100.
TEST(TextReader, WholeNumbersAreReadWithinTheirBoundWhateverTheirDigits)
{
    // The forms differ in what they let through: Written takes neither leading zeros nor a minus,
    // Padded takes the zeros, and Signed takes both, so -007 reads as -7.
    constexpr NumberForm written = NumberForm::Written;
    constexpr NumberForm padded = NumberForm::Padded;
    constexpr NumberForm signedForm = NumberForm::Signed;
    constexpr NumberReading read = NumberReading::Read;
    constexpr NumberReading below = NumberReading::Below;
    constexpr NumberReading above = NumberReading::Above;
    constexpr NumberReading none = NumberReading::NotANumber;
    const struct {
        const char* text;
        std::int64_t low;
        std::int64_t high;
        NumberForm form;
        NumberReading reading;
        std::int64_t value;
    } cases[] = {
        // empty
        {"", 0, 100, written, none, 0},
        {"", 0, 100, signedForm, none, 0},
        {"-", -5, 5, signedForm, none, 0},
        // leading zeros: not as the game writes, but as a person pads them
        {"0", 0, 100, written, read, 0},
        {"07", 0, 100, written, none, 0},
        {"00", 0, 100, written, none, 0},
        {"07", 0, 100, padded, read, 7},
        {"0000000000000000000000042", 0, 100, padded, read, 42},
        {"-007", -10, 10, signedForm, read, -7},
        // sign
        {"+5", 0, 100, written, none, 0},
        {"-5", -100, 100, written, none, 0},
        {"-5", -100, 100, padded, none, 0},
        {"+5", -100, 100, signedForm, none, 0},
        {"-5", -100, 100, signedForm, read, -5},
        {"-0", 0, 100, signedForm, read, 0},
        {"-5", 0, 100, signedForm, below, 0},
        {"--5", -100, 100, signedForm, none, 0},
        // at the bounds, and just past them
        {"100", 0, 100, written, read, 100},
        {"101", 0, 100, written, above, 100},
        {"4", 5, 10, written, below, 5},
        {"999999999", 1, 999999999, written, read, 999999999},
        {"1000000000", 1, 999999999, written, above, 999999999},
        {"-101", -100, 100, signedForm, below, -100},
        {"-3", -10, -5, signedForm, above, -5},
        {"1000000000000000000", 0, 1000000000000000000, written, read, 1000000000000000000},
        {"1000000000000000001", 0, 1000000000000000000, written, above, 1000000000000000000},
        // ten digits and more: past 2^31, 2^32, 2^63 and 2^64, where a sum in a
        // narrower type wraps round into the bound
        {"9999999999", 0, 100000, written, above, 100000},
        {"4294967301", 0, 100000, written, above, 100000},
        {"2147483653", 0, 100000, written, above, 100000},
        {"9223372036854775813", 0, 100000, written, above, 100000},
        {"18446744073709551621", 0, 100000, written, above, 100000},
        {"99999999999999999999999999999999", 320, 16384, signedForm, above, 16384},
        {"-99999999999999999999999999999999", 320, 16384, signedForm, below, 320},
        // other than digits
        {"12a", 0, 100, written, none, 0},
        {"a12", 0, 100, written, none, 0},
        {" 12", 0, 100, written, none, 0},
        {"12 ", 0, 100, signedForm, none, 0},
        {"1.0", 0, 100, signedForm, none, 0},
        {"0x1", 0, 100, padded, none, 0},
        {"1e3", 0, 10000, signedForm, none, 0},
        {"\xef\xbc\x91", 0, 100, written, none, 0},  // a full-width 1
        {"99999999999999999999x", 0, 100, signedForm, none, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" in [" + std::to_string(c.low) + ", " +
                     std::to_string(c.high) + "]");
        // Digits that run past the bound must not end the check of the text: 99999999999999999999x
        // is NotANumber, not Above. Nor may the sum wrap: 4294967301 is 2^32 + 5, which 32 bits
        // would hold as 5, inside [0, 100000].
        const BoundedNumber number = readBoundedNumber(c.text, c.low, c.high, c.form);
        EXPECT_STREQ(nameOf(number.reading), nameOf(c.reading));
        EXPECT_EQ(number.value, c.value);
        const std::optional<std::int64_t> within = readNumber(c.text, c.low, c.high, c.form);
        // readNumber has a value only for Read; a number past its bound yields nothing here, not
        // the bound.
        EXPECT_EQ(within.has_value(), c.reading == read);
    }
}

// The range is 1 to 999999999, and with no form given leading zeros are refused, so 02 needs
// Padded. 4294967297 is 2^32 + 1 and would pass for version 1 if it were cut to 32 bits.
TEST(TextReader, AVersionIsAWholeNumberFromOne)
{
    EXPECT_EQ(readVersion("1"), 1);
    EXPECT_EQ(readVersion("999999999"), 999999999);
    EXPECT_EQ(readVersion("02", NumberForm::Padded), 2);
    for (const char* bad : {"", "0", "02", "-1", "1000000000", "4294967297", "2 ", "v2"}) {
        EXPECT_FALSE(readVersion(bad).has_value()) << bad;
    }
}

struct Split {
    std::vector<std::string> lines;
    TextLines::Next last = TextLines::Next::End;
    int linesRead = 0;
};

// Drains a reader and keeps what it delivered and why it stopped. The lines are copied into
// strings, so the result does not depend on the reader or the text.
Split splitAll(const std::string& text, std::size_t maxLength, TextLines::LastLine lastLine)
{
    TextLines lines(text, maxLength, lastLine);
    Split split;
    std::string_view line;
    // The assignment inside the condition keeps the first answer that is not Line, which is how
    // the test tells End, CutOff and Overlong apart.
    while ((split.last = lines.next(line)) == TextLines::Next::Line) {
        split.lines.emplace_back(line);
    }
    split.linesRead = lines.linesRead();
    return split;
}

// The bound counts the characters before the newline: with 8, eight x and a newline are a line,
// nine are Overlong. Length outweighs the allowance for the last line, so nine x with no newline
// are Overlong even under MayLackEnd.
TEST(TextReader, LinesAreBoundedAndEndedAsTheFileAsks)
{
    using Next = TextLines::Next;
    constexpr auto mustEnd = TextLines::LastLine::MustEnd;
    constexpr auto mayLack = TextLines::LastLine::MayLackEnd;
    const struct {
        const char* what;
        std::string text;
        TextLines::LastLine lastLine;
        std::vector<std::string> lines;
        Next last;
    } cases[] = {
        {"empty", "", mustEnd, {}, Next::End},
        {"one line", "a b\n", mustEnd, {"a b"}, Next::End},
        {"blank lines", "\n\nx\n", mustEnd, {"", "", "x"}, Next::End},
        {"a carriage return stays", "a\r\n", mustEnd, {"a\r"}, Next::End},
        {"the last line cut off", "a\nb", mustEnd, {"a"}, Next::CutOff},
        {"the last line may lack its end", "a\nb", mayLack, {"a", "b"}, Next::End},
        {"at the bound", std::string(8, 'x') + "\n", mustEnd, {std::string(8, 'x')}, Next::End},
        {"past the bound", "a\n" + std::string(9, 'x') + "\n", mustEnd, {"a"}, Next::Overlong},
        {"past the bound and cut off", std::string(9, 'x'), mayLack, {}, Next::Overlong},
    };
    for (const auto& c : cases) {
        const Split split = splitAll(c.text, 8, c.lastLine);
        EXPECT_EQ(split.lines, c.lines) << c.what;
        EXPECT_EQ(split.last, c.last) << c.what;
        // A refused line is not counted: a line a followed by an unended b gives 1 under MustEnd
        // and 2 under MayLackEnd.
        EXPECT_EQ(split.linesRead, static_cast<int>(c.lines.size())) << c.what;
    }
}

// The count of fields is one more than the number of blanks: two blanks in a row leave an empty
// field between them, and an empty text is one empty field. A tab is an ordinary character here.
TEST(TextReader, FieldsAreSplitAtEveryBlank)
{
    EXPECT_EQ(splitOnBlanks("k 32 0 1"), (std::vector<std::string_view>{"k", "32", "0", "1"}));
    EXPECT_EQ(splitOnBlanks("a  b"), (std::vector<std::string_view>{"a", "", "b"}));
    EXPECT_EQ(splitOnBlanks(""), (std::vector<std::string_view>{""}));
    EXPECT_EQ(splitOnBlanks("a\tb"), (std::vector<std::string_view>{"a\tb"}));
}

}  // namespace
