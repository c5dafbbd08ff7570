/*
 * Cuts text into lines and fields and turns digits into bounded integers. Lines and fields are
 * views into the caller's text, which must outlive them. TextLines moves on only past a line it
 * returns, so after Overlong or CutOff the next call gives the same answer again.
 * readBoundedNumber does the work for numbers; readNumber drops the reason for a refusal, and
 * readVersion sets the range.
 */
#include "storage/text_reader.h"

#include <algorithm>
#include <cassert>

namespace {

// Within it, ten times a bound and a digit more still fit 64 bits.
[[maybe_unused]] constexpr std::uint64_t maxBound = 1'000'000'000'000'000'000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Adding 1 before negating keeps the lowest int64, whose positive twin does not fit, in range: -5
// becomes 4, then 5.
std::uint64_t magnitudeOf(std::int64_t bound)
{
    return bound < 0 ? static_cast<std::uint64_t>(-(bound + 1)) + 1 : static_cast<std::uint64_t>(bound);
}

}  // namespace

TextLines::TextLines(std::string_view whole, std::size_t maxLineLength, LastLine lastLine)
    : text(whole), maxLength(maxLineLength), last(lastLine)
{
}

TextLines::Next TextLines::next(std::string_view& line)
{
    if (atEnd()) {
        return Next::End;
    }
    const std::size_t newline = text.find('\n', at);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
    // Length is judged before the missing newline, so a last line with both faults is Overlong.
    if (end - at > maxLength) {
        return Next::Overlong;
    }
    if (newline == std::string_view::npos && last == LastLine::MustEnd) {
        return Next::CutOff;
    }
    ++number;
    line = text.substr(at, end - at);
    at = newline == std::string_view::npos ? text.size() : newline + 1;
    return Next::Line;
}

std::vector<std::string_view> splitOnBlanks(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = line.find(' ', start);
        // After the last blank the count is npos - start, which is never less than what is left,
        // and substr clips it.
        fields.push_back(line.substr(start, blank - start));
        if (blank == std::string_view::npos) {
            return fields;
        }
        start = blank + 1;
    }
}

BoundedNumber readBoundedNumber(std::string_view text, std::int64_t low, std::int64_t high, NumberForm form)
{
    assert(low <= high && magnitudeOf(low) <= maxBound && magnitudeOf(high) <= maxBound);
    const bool negative = form == NumberForm::Signed && !text.empty() && text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit) ||
        (form == NumberForm::Written && digits.size() > 1 && digits[0] == '0')) {
        return {};
    }
    // Digits past the larger bound only make the number larger still: the
    // sum stops growing there, so it never leaves its type.
    const std::uint64_t limit = std::max(magnitudeOf(low), magnitudeOf(high));
    std::uint64_t magnitude = 0;
    for (const char c : digits) {
        // With bounds 1 and 99 the limit is 99: 12345 goes 1, 12, 100, 100, 100 and comes back as
        // Above with 99.
        magnitude = std::min(magnitude * 10 + static_cast<std::uint64_t>(c - '0'), limit + 1);
    }
    // -0 skips this branch and reads as 0.
    if (negative && magnitude > 0) {
        if (low >= 0 || magnitude > magnitudeOf(low)) {
            return {NumberReading::Below, low};
        }
        const auto value = -static_cast<std::int64_t>(magnitude - 1) - 1;
        return value > high ? BoundedNumber{NumberReading::Above, high} : BoundedNumber{NumberReading::Read, value};
    }
    // A negative high is caught first, as the cast would make it huge.
    if (high < 0 || magnitude > static_cast<std::uint64_t>(high)) {
        return {NumberReading::Above, high};
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return value < low ? BoundedNumber{NumberReading::Below, low} : BoundedNumber{NumberReading::Read, value};
}

std::optional<std::int64_t> readNumber(std::string_view text, std::int64_t low, std::int64_t high, NumberForm form)
{
    const BoundedNumber number = readBoundedNumber(text, low, high, form);
    return number.reading == NumberReading::Read ? std::optional<std::int64_t>(number.value) : std::nullopt;
}

std::optional<int> readVersion(std::string_view text, NumberForm form)
{
    const std::optional<std::int64_t> version = readNumber(text, 1, maxFileVersion, form);
    return version ? std::optional<int>(static_cast<int>(*version)) : std::nullopt;
}
