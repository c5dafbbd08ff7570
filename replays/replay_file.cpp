/*
 * Turns a recorded run into lines of text and back, bit for bit in its doubles and floats. Writing
 * is one pass in a fixed order of lines; reading takes the same lines in that order through one
 * LineReader, so each helper must use up precisely its own lines. Failures come back as false, an
 * empty value or a refused ParsedReplay. The start's frame time is the base for the clock readings
 * and its pad number the base for later pad changes, so the start is read before both.
 */
#include "replays/replay_file.h"

#include "app/game_rules.h"
#include "scores/score_table.h"
#include "storage/text_reader.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>

namespace {

constexpr std::string_view headerPrefix = "marrowgate replay ";
// A line we write is well under this; a longer one is not ours.
constexpr std::size_t maxLineLength = 128;
constexpr int maxMouseButton = GLFW_MOUSE_BUTTON_LAST;
constexpr int maxKey = GLFW_KEY_LAST;

// ---------------------------------------------------------------------------
// Numbers, kept exact: a double or a float as the hex digits of its bits.

std::string hexDigits(std::uint64_t value, int digits)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string text(static_cast<std::size_t>(digits), '0');
    // Fills from the right, four bits a digit: 0x2a in four digits becomes "002a". Bits above the
    // asked digits would be lost, so doubles need 16 and floats 8.
    for (int i = digits - 1; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = hex[value & 0xfu];
        value >>= 4u;
    }
    return text;
}

std::uint64_t bitsOf(double value)
{
    std::uint64_t bits = 0;
    // Copying the bytes keeps the bits as they are; a cast would turn 1.0 into the number 1
    // instead of 0x3ff0000000000000.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double doubleOf(std::uint64_t bits)
{
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string hexOf(double value) { return hexDigits(bitsOf(value), 16); }

std::string hexOf(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return hexDigits(bits, 8);
}

// The step from one clock reading to the next, in the bits of the doubles:
// small, exact, and a clock that went back is still told.
std::string stepText(std::uint64_t from, std::uint64_t to)
{
    if (to >= from) {
        const std::string digits = hexDigits(to - from, 16);
        // Leading zeros go, but at most 15 of the 16 digits: a step of 0x2a gives "+2a", and a
        // step of nothing, where find_first_not_of finds no digit, still gives "+0".
        return "+" + digits.substr(std::min(digits.find_first_not_of('0'), std::size_t{15}));
    }
    const std::string digits = hexDigits(from - to, 16);
    return "-" + digits.substr(std::min(digits.find_first_not_of('0'), std::size_t{15}));
}

// Takes lower-case digits alone, as hexDigits writes them, so a value has no second spelling in
// capitals. No caller allows more than 16 digits, which is what 64 bits hold; a longer text would
// push the first digits out.
std::optional<std::uint64_t> readHex(std::string_view text, std::size_t minDigits, std::size_t maxDigits)
{
    if (text.size() < minDigits || text.size() > maxDigits) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        value = (value << 4u) | static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::optional<double> readDouble(std::string_view text)
{
    const std::optional<std::uint64_t> bits = readHex(text, 16, 16);
    if (!bits || !std::isfinite(doubleOf(*bits))) {
        return std::nullopt;
    }
    return doubleOf(*bits);
}

// The game's clock counts from its start and never reads below zero.
bool isClockReading(double seconds) { return std::isfinite(seconds) && seconds >= 0.0; }

std::optional<float> readFloat(std::string_view text)
{
    const std::optional<std::uint64_t> bits = readHex(text, 8, 8);
    if (!bits) {
        return std::nullopt;
    }
    const auto narrow = static_cast<std::uint32_t>(*bits);
    float value = 0.0f;
    std::memcpy(&value, &narrow, sizeof value);
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Exactly one digit: an empty text, "01" or "true" is no flag. The optional tells a bad text from
// a plain false.
std::optional<bool> readFlag(std::string_view text)
{
    if (text == "0" || text == "1") {
        return text == "1";
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// The pad: its number in the run (0 for none), the stick's sideways axis,
// then its buttons as digits.

constexpr bool PadState::*padButtons[] = {&PadState::south,  &PadState::start,    &PadState::back,
                                          &PadState::dpadLeft, &PadState::dpadRight, &PadState::dpadUp,
                                          &PadState::dpadDown, &PadState::north,    &PadState::west,
                                          &PadState::east};
// The order of the table above is the order of the digits in a file, for padText and readPad
// alike. Moving an entry would give the digits of files already written to other buttons; adding
// one would make their ten digits too few.
constexpr std::size_t padButtonCount = std::size(padButtons);

std::string padText(const PadState& pad)
{
    std::string buttons;
    for (const bool PadState::*button : padButtons) {
        buttons += pad.*button ? '1' : '0';
    }
    // A pad that is not connected is written as number 0 whatever its connection holds, since
    // readPad takes 0 to mean no pad. South alone held gives the buttons 1000000000.
    return std::to_string(pad.connected ? pad.connection : 0) + " " + hexOf(pad.leftX) + " " + buttons;
}

// A pad numbered up to `maxNumber`.
std::optional<PadState> readPad(std::string_view number, std::string_view leftX, std::string_view buttons,
                                int maxNumber)
{
    PadState pad;
    const std::optional<std::int64_t> connection = readNumber(number, 0, maxNumber);
    const std::optional<float> axis = readFloat(leftX);
    // The length is checked before the loop, so each button has its digit and none is left over.
    // The stick must lie from -1 to 1, both ends included.
    if (!connection || !axis || *axis < -1.0f || *axis > 1.0f || buttons.size() != padButtonCount) {
        return std::nullopt;
    }
    pad.connected = *connection > 0;
    pad.connection = static_cast<int>(*connection);
    pad.leftX = *axis;
    for (std::size_t i = 0; i < padButtonCount; ++i) {
        const std::optional<bool> down = readFlag(buttons.substr(i, 1));
        if (!down) {
            return std::nullopt;
        }
        pad.*padButtons[i] = *down;
    }
    return pad;
}

// ---------------------------------------------------------------------------
// Lines and fields.

// The text a line at a time; every line ends with a newline and is short.
class LineReader {
public:
    explicit LineReader(std::string_view whole) : lines(whole, maxLineLength) {}

    bool next(std::string_view& line) { return lines.next(line) == TextLines::Next::Line; }

    // The fields of the next line, which must begin with `word`; empty when it does not.
    std::vector<std::string_view> fields(std::string_view word, std::size_t count)
    {
        std::string_view line;
        if (!next(line)) {
            return {};
        }
        std::vector<std::string_view> all = splitOnBlanks(line);
        // `count` includes the word itself, so a caller that got a non-empty answer may index up
        // to count - 1. The line is used up even when it is refused; there is no trying another
        // word on it.
        if (all.size() != count || all[0] != word) {
            return {};
        }
        return all;
    }

    bool atEnd() const { return lines.atEnd(); }

private:
    TextLines lines;
};

// A file's own words in a message line: short, and nothing a terminal would act on.
std::string printable(std::string_view text, std::size_t length = 20)
{
    std::string shown(text.substr(0, length));
    for (char& c : shown) {
        // Keeps blank to tilde, the printable ASCII. Bytes above 127 become '?' whether char is
        // signed or not: as negative values they fall below the blank, as positive ones above the
        // tilde.
        if (c < ' ' || c > '~') {
            c = '?';
        }
    }
    return shown;
}

ParsedReplay refused(ReplayStatus status, std::string reason)
{
    ParsedReplay parsed;
    parsed.status = status;
    parsed.reason = std::move(reason);
    return parsed;
}

ParsedReplay damaged(const std::string& what) { return refused(ReplayStatus::Damaged, "damaged (" + what + ")"); }

// Which version the header names; 0 when it is no header of ours.
int readHeaderVersion(std::string_view header)
{
    if (header.substr(0, headerPrefix.size()) != headerPrefix) {
        return 0;
    }
    return readVersion(header.substr(headerPrefix.size())).value_or(0);
}

ParsedReplay otherVersion(std::string reason) { return refused(ReplayStatus::OtherVersion, std::move(reason)); }

// Version 1 names the game's version alone, version 2 the game's whole stamp.
ParsedReplay readGame(LineReader& lines, int version)
{
    ParsedReplay parsed;
    parsed.status = ReplayStatus::Ok;
    if (version == 1) {
        const std::vector<std::string_view> game = lines.fields("game", 2);
        if (game.empty()) {
            return damaged("no game version");
        }
        if (game[1] != replayGameVersion()) {
            return otherVersion("recorded by version " + printable(game[1]) + " of the game, this is " +
                                replayGameVersion());
        }
        return parsed;
    }
    constexpr std::string_view word = "game ";
    std::string_view line;
    if (!lines.next(line) || line.substr(0, word.size()) != word) {
        return damaged("no game stamp");
    }
    const std::string_view stamp = line.substr(word.size());
    if (stamp != replayStamp()) {
        return otherVersion("recorded by the game of stamp " + printable(stamp, maxLineLength) +
                            ", this one's stamp is " + replayStamp());
    }
    return parsed;
}

// Header, game, run and frame count: the part a listing needs.
ParsedReplay readSummary(LineReader& lines, int& version)
{
    std::string_view header;
    if (!lines.next(header) || readHeaderVersion(header) == 0) {
        return damaged("no replay header");
    }
    version = readHeaderVersion(header);
    // Decided before any further line is read: the lines of a newer format may mean something
    // else, and reading them by this one's rules would call them damaged rather than name the
    // version.
    if (version > replayFileVersion) {
        return otherVersion("written in replay format " + std::to_string(version) + ", this game reads format " +
                            std::to_string(replayFileVersion) + " and those before it");
    }
    ParsedReplay parsed = readGame(lines, version);
    if (parsed.status != ReplayStatus::Ok) {
        return parsed;
    }
    parsed.status = ReplayStatus::Damaged;
    ReplaySummary& summary = parsed.replay.summary;
    // The word and six fields: score, basketballs, lives left, won or lost, date, time. The date
    // and time are split at their blank and joined again below.
    const std::vector<std::string_view> run = lines.fields("run", 7);
    if (run.empty()) {
        return damaged("no run line");
    }
    const std::optional<std::int64_t> basketballs = readNumber(run[2], 0, 9999);
    const std::optional<std::int64_t> livesLeft = readNumber(run[3], 0, 99);
    const std::optional<std::int64_t> score = readNumber(run[1], 0, 999999999);
    summary.when = std::string(run[5]) + " " + std::string(run[6]);
    if (!score || !basketballs || !livesLeft || (run[4] != "won" && run[4] != "lost") ||
        !isScoreDateTime(summary.when)) {
        return damaged("bad run line");
    }
    summary.score = static_cast<int>(*score);
    summary.basketballs = static_cast<int>(*basketballs);
    summary.livesLeft = static_cast<int>(*livesLeft);
    summary.won = run[4] == "won";
    // The score is stored though it follows from the other two numbers, so a changed digit in one
    // of the three shows up here unless runScore still agrees.
    if (summary.score != runScore(summary.basketballs, summary.livesLeft)) {
        return damaged("the score does not add up");
    }
    const std::vector<std::string_view> frames = lines.fields("frames", 2);
    const std::optional<std::int64_t> frameCount =
        frames.empty() ? std::nullopt : readNumber(frames[1], 1, maxReplayFrames);
    if (!frameCount) {
        return damaged("bad frame count");
    }
    summary.frames = static_cast<int>(*frameCount);
    parsed.status = ReplayStatus::Ok;
    return parsed;
}

bool readCourse(LineReader& lines, CourseDraws& course)
{
    const std::vector<std::string_view> fields = lines.fields("course", 2);
    if (fields.empty() || fields[1].size() != course.size()) {
        return false;
    }
    for (std::size_t i = 0; i < course.size(); ++i) {
        const std::optional<bool> barrel = readFlag(fields[1].substr(i, 1));
        if (!barrel) {
            return false;
        }
        course[i] = *barrel ? 1 : 0;
    }
    return true;
}

bool readStart(LineReader& lines, ReplayStart& start)
{
    const std::vector<std::string_view> fields = lines.fields("start", 6);
    const std::vector<std::string_view> pad = lines.fields("pad", 4);
    const std::vector<std::string_view> steering = lines.fields("steering", 3);
    if (fields.empty() || pad.empty() || steering.empty()) {
        return false;
    }
    const std::optional<double> frameTime = readDouble(fields[1]);
    const std::optional<double> lastCrash = readDouble(fields[2]);
    const std::optional<double> lastCollect = readDouble(fields[3]);
    const std::optional<bool> paused = readFlag(fields[4]);
    const std::optional<bool> collisions = readFlag(fields[5]);
    // The pad the run began with is its first, if it had one.
    const std::optional<PadState> padState = readPad(pad[1], pad[2], pad[3], 1);
    if (!frameTime || !lastCrash || !lastCollect || !paused || !collisions || !padState ||
        !isClockReading(*frameTime) || !isClockReading(*lastCrash) || !isClockReading(*lastCollect)) {
        return false;
    }
    start.frameTime = *frameTime;
    start.lastCrashTime = *lastCrash;
    start.lastCollectTime = *lastCollect;
    start.paused = *paused;
    start.collisions = *collisions;
    start.pad = *padState;
    // Steering that stands still or turns about at a touch, and a dead zone
    // that leaves the stick nothing, are no player's settings.
    const std::optional<float> mouse = readFloat(steering[1]);
    const std::optional<float> deadZone = readFloat(steering[2]);
    if (!mouse || !deadZone || !(*mouse > 0.0f && *mouse <= 1.0f) || !(*deadZone >= 0.0f && *deadZone <= 0.9f)) {
        return false;
    }
    start.mouseSteeringPerPixel = *mouse;
    start.padDeadZone = *deadZone;
    return true;
}

// Every frame reads the clock once, and once more when it costs a life.
bool readTimes(LineReader& lines, const ReplayStart& start, int frames, std::vector<double>& times)
{
    const std::vector<std::string_view> fields = lines.fields("times", 2);
    const std::optional<std::int64_t> count =
        fields.empty() ? std::nullopt : readNumber(fields[1], frames, 2 * std::int64_t{frames});
    if (!count) {
        return false;
    }
    // The readings form a chain: the first step is from the start's frame time and each later one
    // from the reading before, just as formatReplay writes them, so one wrong step would shift all
    // that follow.
    std::uint64_t bits = bitsOf(start.frameTime);
    times.reserve(static_cast<std::size_t>(*count));
    for (std::int64_t i = 0; i < *count; ++i) {
        std::string_view line;
        if (!lines.next(line) || line.size() < 2 || (line[0] != '+' && line[0] != '-')) {
            return false;
        }
        const std::optional<std::uint64_t> step = readHex(line.substr(1), 1, 16);
        // One text for each step: a step of nothing is "+0", never "-0", and
        // no step runs round past either end of the bits to land where a
        // step the other way would.
        const bool forward = line[0] == '+';
        // "+0" passes, as its zero is the only digit, while "+0a" and "-0" do not. From bits 5,
        // "-5" reaches 0 and "-6" is refused before the subtraction could wrap.
        if (!step || (line.size() > 2 && line[1] == '0') || (!forward && *step == 0) ||
            (forward ? *step > UINT64_MAX - bits : *step > bits)) {
            return false;
        }
        bits = forward ? bits + *step : bits - *step;
        // A step within the bits may still land on an infinity, a NaN or a negative number, whose
        // sign bit makes its bits the larger ones.
        if (!isClockReading(doubleOf(bits))) {
            return false;
        }
        times.push_back(doubleOf(bits));
    }
    return true;
}

// Each control's changes come in the order of its reads.
class ChangeOrder {
public:
    // True when the read is later than the channel's last, or the channel is new. Reads 4 and 9 of
    // one key pass, a second 9 does not: a control cannot change twice at one read. The number is
    // stored even when the answer is false, and readChanges then gives up.
    bool follows(int channel, std::uint32_t read)
    {
        const auto last = lastRead.find(channel);
        const bool inOrder = last == lastRead.end() || read > last->second;
        lastRead[channel] = read;
        return inOrder;
    }

private:
    std::map<int, std::uint32_t> lastRead;
};

// Keys use their own codes, 0 and up, as channels, so the others are kept below zero where they
// cannot meet one. The order in the file is thus checked for each control apart, and two keys may
// share a read number.
constexpr int cursorChannel = -1;
constexpr int padChannel = -2;
constexpr int mouseChannelBase = -100;  // mouse button b is channel -100 - b

std::optional<std::uint32_t> readIndex(std::string_view text)
{
    // A control is read a few times a frame at most.
    const std::optional<std::int64_t> value = readNumber(text, 0, 16 * std::int64_t{maxReplayFrames});
    // The limit is 16 * 216000 = 3456000, which fits 32 bits, so the cast is exact.
    return value ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*value)) : std::nullopt;
}

bool readKeyChange(const std::vector<std::string_view>& fields, Replay& replay, ChangeOrder& order)
{
    KeyChange change;
    change.mouseButton = fields[0] == "b";
    const std::optional<std::int64_t> code = readNumber(fields[1], 0, change.mouseButton ? maxMouseButton : maxKey);
    const std::optional<std::uint32_t> read = readIndex(fields[2]);
    const std::optional<bool> pressed = readFlag(fields[3]);
    if (!code || !read || !pressed) {
        return false;
    }
    change.code = static_cast<int>(*code);
    change.read = *read;
    change.pressed = *pressed;
    replay.keys.push_back(change);
    // Button 2 becomes channel -102, while key 65 is channel 65. The change is already in the list
    // when this answers false, but the whole replay is then dropped.
    return order.follows(change.mouseButton ? mouseChannelBase - change.code : change.code, change.read);
}

// What the changes read so far allow the next one to be.
struct ChangesSoFar {
    ChangeOrder order;
    int lastPauseFrame = 0;
    // A pad of the run is the latest one again or the next; version 1 knew only one.
    int lastPad = 0;
    bool numbersPads = true;
};

// After pad 1 a change may name 0 (no pad), 1 again or 2, but not 3; once 2 has come, 1 is
// refused. In version 1 the upper limit stays at 1.
bool readPadChange(const std::vector<std::string_view>& fields, Replay& replay, ChangesSoFar& sofar)
{
    const std::optional<std::uint32_t> read = readIndex(fields[1]);
    const std::optional<PadState> pad =
        readPad(fields[2], fields[3], fields[4], sofar.numbersPads ? sofar.lastPad + 1 : 1);
    if (!read || !pad || (pad->connection != 0 && pad->connection < sofar.lastPad)) {
        return false;
    }
    // The largest number is kept, so a 0 does not reset the count: after 1 and then 0, the next
    // pad may be 1 or 2, as before.
    sofar.lastPad = std::max(sofar.lastPad, pad->connection);
    replay.pads.push_back({*read, *pad});
    return sofar.order.follows(padChannel, *read);
}

bool readChange(std::string_view line, Replay& replay, ChangesSoFar& sofar)
{
    ChangeOrder& order = sofar.order;
    const std::vector<std::string_view> fields = splitOnBlanks(line);
    if ((fields[0] == "k" || fields[0] == "b") && fields.size() == 4) {
        return readKeyChange(fields, replay, order);
    }
    if (fields[0] == "c" && fields.size() == 4) {
        const std::optional<std::uint32_t> read = readIndex(fields[1]);
        const std::optional<double> x = readDouble(fields[2]);
        const std::optional<double> y = readDouble(fields[3]);
        if (!read || !x || !y) {
            return false;
        }
        replay.cursor.push_back({*read, *x, *y});
        return order.follows(cursorChannel, *read);
    }
    if (fields[0] == "p" && fields.size() == 5) {
        return readPadChange(fields, replay, sofar);
    }
    if (fields[0] == "w" && fields.size() == 2) {
        const std::optional<std::int64_t> frame =
            readNumber(fields[1], sofar.lastPauseFrame + 1, replay.summary.frames);
        if (!frame) {
            return false;
        }
        sofar.lastPauseFrame = static_cast<int>(*frame);
        replay.windowPauses.push_back(sofar.lastPauseFrame);
        return true;
    }
    return false;
}

// The group of a change line, in the order the writer puts the groups: keys
// and mouse buttons, the cursor, the pad, the window's pauses.
int changeGroup(char kind)
{
    switch (kind) {
    case 'k':
    case 'b':
        return 0;
    case 'c':
        return 1;
    case 'p':
        return 2;
    case 'w':
        return 3;
    default:
        return 4;  // no change at all, which readChange refuses
    }
}

bool readChanges(LineReader& lines, int version, Replay& replay)
{
    const std::vector<std::string_view> fields = lines.fields("changes", 2);
    const std::optional<std::int64_t> count =
        fields.empty() ? std::nullopt : readNumber(fields[1], 0, maxReplayChanges);
    if (!count) {
        return false;
    }
    ChangesSoFar sofar;
    // A run that began with pad 1 counts on from it; one that began without a pad has 0 here, and
    // its first pad must be 1.
    sofar.lastPad = replay.start.pad.connection;
    sofar.numbersPads = version >= 2;
    int lastGroup = 0;
    for (std::int64_t i = 0; i < *count; ++i) {
        std::string_view line;
        // The order of the tests matters: line[0] exists only once the line is known not to be
        // empty, and the group is checked before readChange adds to the replay.
        if (!lines.next(line) || line.empty() || changeGroup(line[0]) < lastGroup ||
            !readChange(line, replay, sofar)) {
            return false;
        }
        lastGroup = changeGroup(line[0]);
    }
    return true;
}

std::string keyChangeText(const KeyChange& change)
{
    // Four fields: kind, code, read and the new state, so key 65 pressed from read 12 on is "k 65
    // 12 1".
    return std::string(change.mouseButton ? "b " : "k ") + std::to_string(change.code) + " " +
           std::to_string(change.read) + (change.pressed ? " 1" : " 0");
}

}  // namespace

// Stops after the frame count, so Ok here says nothing about the rest of the text; parseReplay is
// the one that checks it.
ParsedReplay parseReplaySummary(std::string_view text)
{
    LineReader lines(text);
    int version = 0;
    return readSummary(lines, version);
}

ParsedReplay parseReplay(std::string_view text)
{
    if (text.size() > maxReplayBytes) {
        return damaged("larger than any replay");
    }
    LineReader lines(text);
    int version = 0;
    ParsedReplay parsed = readSummary(lines, version);
    if (parsed.status != ReplayStatus::Ok) {
        return parsed;
    }
    // Each step goes on from the line where the last one stopped, and two of them need what came
    // earlier: readTimes the start's frame time and the frame count, readChanges the start's pad
    // and, for pauses, the frame count.
    Replay& replay = parsed.replay;
    if (!readCourse(lines, replay.course)) {
        return damaged("bad course");
    }
    if (!readStart(lines, replay.start)) {
        return damaged("bad start");
    }
    if (!readTimes(lines, replay.start, replay.summary.frames, replay.times)) {
        return damaged("bad clock readings");
    }
    if (!readChanges(lines, version, replay)) {
        return damaged("bad input");
    }
    std::string_view last;
    // The changes are counted, so the line after the last of them has to be this word, and atEnd
    // refuses text after it.
    if (!lines.next(last) || last != "end" || !lines.atEnd()) {
        return damaged("cut off or followed by more");
    }
    return parsed;
}

std::string formatReplay(const Replay& replay)
{
    const ReplaySummary& summary = replay.summary;
    const ReplayStart& start = replay.start;
    // The current format and this game's stamp are written whatever the replay was read from, so a
    // version 1 replay put through here comes out as version 2.
    std::string text = std::string(headerPrefix) + std::to_string(replayFileVersion) + "\n";
    text += "game " + replayStamp() + "\n";
    text += "run " + std::to_string(summary.score) + " " + std::to_string(summary.basketballs) + " " +
            std::to_string(summary.livesLeft) + (summary.won ? " won " : " lost ") + summary.when + "\n";
    text += "frames " + std::to_string(summary.frames) + "\n";
    text += "course ";
    for (const int draw : replay.course) {
        text += draw == 0 ? '0' : '1';
    }
    text += "\nstart " + hexOf(start.frameTime) + " " + hexOf(start.lastCrashTime) + " " +
            hexOf(start.lastCollectTime) + (start.paused ? " 1" : " 0") + (start.collisions ? " 1" : " 0") + "\n";
    text += "pad " + padText(start.pad) + "\n";
    text += "steering " + hexOf(start.mouseSteeringPerPixel) + " " + hexOf(start.padDeadZone) + "\n";
    text += "times " + std::to_string(replay.times.size()) + "\n";
    // Starts from the same reading as readTimes does. A reading of 1.0 after 1.0 gives "+0"; the
    // next double above 1.0 gives "+1".
    std::uint64_t bits = bitsOf(start.frameTime);
    for (const double time : replay.times) {
        text += stepText(bits, bitsOf(time)) + "\n";
        bits = bitsOf(time);
    }
    // readChanges reads exactly this many lines, so a new kind of change must be added to this sum
    // as well as to the loops.
    const std::size_t changes =
        replay.keys.size() + replay.cursor.size() + replay.pads.size() + replay.windowPauses.size();
    text += "changes " + std::to_string(changes) + "\n";
    // These four loops keep the groups in the order changeGroup numbers them; within a group the
    // lists are written as they stand, so each control's reads must already rise in them, or
    // parseReplay refuses the result.
    for (const KeyChange& change : replay.keys) {
        text += keyChangeText(change) + "\n";
    }
    for (const CursorChange& change : replay.cursor) {
        text += "c " + std::to_string(change.read) + " " + hexOf(change.x) + " " + hexOf(change.y) + "\n";
    }
    for (const PadChange& change : replay.pads) {
        text += "p " + std::to_string(change.read) + " " + padText(change.pad) + "\n";
    }
    for (const int frame : replay.windowPauses) {
        text += "w " + std::to_string(frame) + "\n";
    }
    return text + "end\n";
}
