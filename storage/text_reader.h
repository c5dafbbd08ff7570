#pragma once
// What every reader of the player's text files (the score table, the
// settings, the replays) takes apart alike: lines with a bound on their
// length, fields between blanks, and whole numbers with a bound on their
// value. A number is read without ever leaving the bounds of the integers
// it is kept in, so ten digits read the same on a 32-bit build as on a
// 64-bit one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The lines of a text, one at a time, each without its newline.
class TextLines {
public:
    enum class LastLine {
        MustEnd,     // every line ends with a newline, the last one too
        MayLackEnd,  // the last line may end where the text does, as an editor may leave it
    };
    enum class Next {
        Line,      // a line was read
        End,       // no text left
        Overlong,  // the next line is longer than the bound
        CutOff,    // the next line is not ended by a newline
    };

    TextLines(std::string_view text, std::size_t maxLength, LastLine last = LastLine::MustEnd);

    // The next line into `line`; anything but Line reads nothing and leaves the text where it stands.
    Next next(std::string_view& line);
    // How many lines were read: the number of the last, the first being 1.
    // The line that Overlong or CutOff speaks of is the one after it.
    int linesRead() const { return number; }
    bool atEnd() const { return at == text.size(); }

private:
    std::string_view text;
    std::size_t maxLength;
    LastLine last;
    std::size_t at = 0;
    int number = 0;
};

// The fields of a line split at every blank: two blanks make an empty field,
// which a reader refuses.
std::vector<std::string_view> splitOnBlanks(std::string_view line);

// How a whole number may be written.
enum class NumberForm {
    Written,  // digits as the game writes them: no sign, no leading zero
    Padded,   // digits, leading zeros too ("07")
    Signed,   // as a person types it: a minus or none, leading zeros too
};

enum class NumberReading {
    Read,
    Below,       // a number below the bound, however many digits it has
    Above,       // a number above the bound, however many digits it has
    NotANumber,  // empty, or other than the form's digits
};

struct BoundedNumber {
    NumberReading reading = NumberReading::NotANumber;
    // Read: the value; Below or Above: the bound it passed; else 0.
    std::int64_t value = 0;
};

// `low` <= `high`, both within a billion billion, where every digit still fits.
BoundedNumber readBoundedNumber(std::string_view text, std::int64_t low, std::int64_t high, NumberForm form);
// The value, only when it is read and within [low, high].
std::optional<std::int64_t> readNumber(std::string_view text, std::int64_t low, std::int64_t high,
                                       NumberForm form = NumberForm::Written);

// The highest file version any of the game's files may name.
inline constexpr int maxFileVersion = 999999999;
// A file's version as its header gives it: a whole number from 1 to maxFileVersion.
std::optional<int> readVersion(std::string_view text, NumberForm form = NumberForm::Written);
