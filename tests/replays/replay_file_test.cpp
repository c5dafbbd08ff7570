// A replay file and its text: what it keeps exactly, and every kind of file
// it refuses as a whole.
#include "replays/replay_file.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A small run with something in every part: awkward clock values (a step
// back, a large jump), a key held and tapped, the mouse, the cursor, a pad
// that another takes over from, and a window pause.
Replay sampleReplay()
{
    Replay replay;
    replay.summary = {550, 7, 2, true, "2026-12-17 15:32:00", 4};
    replay.course = {0, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 1};
    replay.start.frameTime = 100.1;
    replay.start.lastCrashTime = 0.0;
    replay.start.lastCollectTime = 99.25;
    replay.start.paused = false;
    replay.start.collisions = false;
    replay.start.mouseSteeringPerPixel = 0.0061f;
    replay.start.padDeadZone = 0.35f;
    replay.start.pad.connected = true;
    replay.start.pad.connection = 1;
    replay.start.pad.leftX = -0.3f;
    replay.start.pad.start = true;
    // Five readings for four frames: a file must have at least one reading a frame and at most
    // two, so 4 to 8 here. The third, 100.11, lies before the second, about 100.133, and gives the
    // one step back that the bad files below are built from.
    replay.times = {100.1 + 1.0 / 60.0, 100.1 + 2.0 / 60.0, 100.11, 5000.0, 5000.0 + 1e-9};
    // Each entry is mouse button or key, its code, the read at which it changed, and whether it
    // went down. Reads must rise for one key, not across keys: space goes up at read 4 and still
    // stands before P at read 2.
    replay.keys = {{false, GLFW_KEY_SPACE, 0, true}, {true, GLFW_MOUSE_BUTTON_LEFT, 1, true},
                   {false, GLFW_KEY_SPACE, 4, false}, {false, GLFW_KEY_P, 2, true}, {false, GLFW_KEY_P, 3, false}};
    // The tiny 1e-300 would come back as zero from text with a fixed number of decimals, so it
    // shows that the doubles keep their bits.
    replay.cursor = {{0, 3.0, -1.5}, {1, 0.0, 0.0}, {2, 1e-300, 12345.678}};
    // A copy of the starting pad keeps connection 1, so the change at read 3 is the same pad with
    // other buttons. The pad at read 4 has connection 2: a pad that takes over must have the next
    // number.
    PadState pad = replay.start.pad;
    pad.start = false;
    pad.dpadDown = true;
    pad.east = true;
    PadState next;
    next.connected = true;
    next.connection = 2;
    replay.pads = {{3, pad}, {4, next}};
    // A pause may fall on the last frame, 4, but not after it. Together with five key, three
    // cursor and two pad changes this makes 12 changes, the count the file states.
    replay.windowPauses = {2, 4};
    return replay;
}

// Compares exactly, the stick too, and includes the connection number, so two pads in the same
// position still differ if one replaced the other.
bool samePad(const PadState& a, const PadState& b)
{
    return a.connected == b.connected && a.connection == b.connection && a.leftX == b.leftX && a.south == b.south && a.start == b.start &&
           a.back == b.back && a.dpadLeft == b.dpadLeft && a.dpadRight == b.dpadRight && a.dpadUp == b.dpadUp &&
           a.dpadDown == b.dpadDown && a.north == b.north && a.west == b.west && a.east == b.east;
}

// Replaces the first line that starts with `start` by `line` (or removes it).
std::string withLine(std::string text, const std::string& start, const std::string& line)
{
    // The newline in front ties the match to the start of a line and leaves the header out of
    // reach. The start must be in the text: if it is not, npos + 1 is 0 and the first line would
    // be replaced. It is a prefix, so "p " needs its blank to miss the "pad" line.
    const std::size_t at = text.find("\n" + start) + 1;
    // One past the newline, so the old line goes with its line end and removing it leaves no empty
    // line.
    const std::size_t end = text.find('\n', at) + 1;
    return text.replace(at, end - at, line.empty() ? "" : line + "\n");
}

TEST(ReplayFile, TextKeepsEveryValueExactly)
{
    const Replay replay = sampleReplay();
    const std::string text = formatReplay(replay);
    const ParsedReplay parsed = parseReplay(text);
    // Ends the test here, since the values below mean nothing unless the whole text was accepted.
    ASSERT_EQ(parsed.status, ReplayStatus::Ok) << parsed.reason << "\n" << text;
    const Replay& read = parsed.replay;

    EXPECT_EQ(read.summary.score, 550);
    EXPECT_EQ(read.summary.basketballs, 7);
    EXPECT_EQ(read.summary.livesLeft, 2);
    EXPECT_TRUE(read.summary.won);
    EXPECT_EQ(read.summary.when, "2026-12-17 15:32:00");
    EXPECT_EQ(read.summary.frames, 4);
    EXPECT_EQ(read.course, replay.course);
    EXPECT_EQ(read.start.frameTime, replay.start.frameTime);
    EXPECT_EQ(read.start.lastCollectTime, replay.start.lastCollectTime);
    EXPECT_FALSE(read.start.collisions);
    EXPECT_TRUE(samePad(read.start.pad, replay.start.pad));
    // Equality is right for these floats because the file holds their bits in hex: 0.35f is
    // written as 3eb33333.
    EXPECT_EQ(read.start.mouseSteeringPerPixel, 0.0061f);
    EXPECT_EQ(read.start.padDeadZone, 0.35f);
    // Bit for bit: a clock reading one ulp off would step the world otherwise.
    EXPECT_EQ(read.times, replay.times);
    ASSERT_EQ(read.keys.size(), replay.keys.size());
    for (std::size_t i = 0; i < read.keys.size(); ++i) {
        EXPECT_EQ(read.keys[i].mouseButton, replay.keys[i].mouseButton);
        EXPECT_EQ(read.keys[i].code, replay.keys[i].code);
        EXPECT_EQ(read.keys[i].read, replay.keys[i].read);
        EXPECT_EQ(read.keys[i].pressed, replay.keys[i].pressed);
    }
    ASSERT_EQ(read.cursor.size(), 3u);
    EXPECT_EQ(read.cursor[2].x, 1e-300);
    EXPECT_EQ(read.cursor[2].y, 12345.678);
    ASSERT_EQ(read.pads.size(), 2u);
    EXPECT_EQ(read.pads[0].read, 3u);
    EXPECT_TRUE(samePad(read.pads[0].pad, replay.pads[0].pad));
    EXPECT_TRUE(samePad(read.pads[1].pad, replay.pads[1].pad)) << "the second pad of the run";
    EXPECT_EQ(read.windowPauses, replay.windowPauses);
    // This also covers what is not compared above, such as lastCrashTime, paused and the first two
    // cursor changes: a value lost in reading would change the text.
    EXPECT_EQ(formatReplay(read), text) << "written again, the same bytes";

    // The summary can be read from the head of a file alone. The cut falls just before the course
    // line and keeps the newline of the line before it.
    const ParsedReplay summary = parseReplaySummary(text.substr(0, text.find("\ncourse") + 1));
    ASSERT_EQ(summary.status, ReplayStatus::Ok) << summary.reason;
    EXPECT_EQ(summary.replay.summary.score, 550);
    EXPECT_EQ(summary.replay.summary.frames, 4);
}

TEST(ReplayFile, ARunOfAnHourAtSixtyFramesASecondStaysWithinTheBound)
{
    Replay replay = sampleReplay();
    replay.summary.frames = maxReplayFrames;
    replay.times.clear();
    double now = replay.start.frameTime;
    // One reading a frame is the least a file may have, so the number of readings matches the
    // frame count set above. The few changes of the sample stay valid, as their reads are among
    // the first five.
    for (int frame = 0; frame < maxReplayFrames; ++frame) {
        now += 1.0 / 60.0;
        replay.times.push_back(now);
    }
    replay.windowPauses.clear();
    const std::string text = formatReplay(replay);
    // A quarter of the bound for the clock leaves the other three quarters for keys, cursor and
    // pads.
    EXPECT_LT(text.size(), maxReplayBytes / 4) << "the clock alone";
    EXPECT_EQ(parseReplay(text).status, ReplayStatus::Ok);
}

TEST(ReplayFile, EveryKindOfBadFileIsRefusedAsAWhole)
{
    // The first test shows that this text is accepted, so a case that alters one thing in it is
    // refused for that one thing. A new case should keep the rest valid, or it may pass for
    // another reason.
    const std::string good = formatReplay(sampleReplay());
    // Its length is used to cut the header off and put another in front of the same body.
    const std::string header = "marrowgate replay 2\n";
    // The pad's change moved in among the cursor's: the same changes, in another order than the writer's.
    const std::string padLine = good.substr(good.find("\np ") + 1, good.find('\n', good.find("\np ") + 1) - good.find("\np "));
    // The line is moved, not dropped, so the count of changes stays right and the order alone is
    // wrong.
    std::string padAmongCursor = withLine(good, "p ", "");
    padAmongCursor.insert(padAmongCursor.find("\nc ") + 1, padLine);
    // The step back in the clock, written as the step forward that reaches
    // the same bits once the sum runs round past the top of 64 bits.
    const std::size_t back = good.find("\n-") + 2;
    const std::uint64_t stepBack = std::stoull(good.substr(back, good.find('\n', back) - back), nullptr, 16);
    std::ostringstream roundThePeak;
    // Unsigned subtraction from 0 gives 2^64 minus the step: a step back of 5 becomes a step
    // forward of fffffffffffffffb. Both reach the same bits, but a step has just one accepted
    // spelling, so this one must be refused.
    roundThePeak << "+" << std::hex << (0 - stepBack);
    // The counts in the cases follow from the sample's 12 changes and 4 frames. 11 and 13 miss the
    // changes by one, and 4294967308 is 2^32 + 12, which 32 bits would cut to 12. In the same way
    // 4294967300 would become 4. Such numbers must be refused by their size before any narrowing.
    const struct {
        const char* what;
        // Clock values and steps are the bits of doubles in hex. 7ff8000000000000 is not a number
        // and 7ff0000000000000 is infinity. A step of +7ff0000000000000 from a clock near 100,
        // whose bits begin with 4059, gives c049, where the sign bit is set and the time is
        // negative. Pad and steering values are floats: 40000000 is 2, past the stick's end at 1,
        // and 3f800000 is 1, a dead zone that leaves no travel.
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"a score table", "marrowgate scores 2\n550 7 2 won 2026-12-17 15:32:00 -\n"},
        {"no header", good.substr(header.size())},
        {"header without its newline", "marrowgate replay 2"},
        {"format 0", "marrowgate replay 0\n" + good.substr(header.size())},
        {"cut off in the clock", good.substr(0, good.find("times") + 20)},
        {"cut off before its end line", good.substr(0, good.size() - 4)},
        {"its end line without the newline", good.substr(0, good.size() - 1)},
        {"more after the end", good + "k 32 9 1\n"},
        {"NUL byte", good.substr(0, good.find("course") + 10) + std::string(1, '\0') +
                         good.substr(good.find("course") + 11)},
        {"Windows line ends", withLine(good, "frames", "frames 4\r")},
        {"an overlong line", withLine(good, "course", "course " + std::string(300, '1'))},
        {"the score does not add up", withLine(good, "run", "run 9999 7 2 won 2026-12-17 15:32:00")},
        {"neither won nor lost", withLine(good, "run", "run 550 7 2 yes 2026-12-17 15:32:00")},
        {"no date", withLine(good, "run", "run 550 7 2 won")},
        {"no frames", withLine(good, "frames", "frames 0")},
        {"more frames than a replay holds", withLine(good, "frames", "frames 216001")},
        {"a frame count with a sign", withLine(good, "frames", "frames +4")},
        {"a short course", withLine(good, "course", "course 01101")},
        {"a course of other digits", withLine(good, "course", "course 012345678901234567890123")},
        {"a clock that is not a number", withLine(good, "start", "start 7ff8000000000000 0000000000000000 "
                                                                  "3ff0000000000000 0 1")},
        {"an infinite clock", withLine(good, "start", "start 7ff0000000000000 0000000000000000 "
                                                        "3ff0000000000000 0 1")},
        {"upper-case hex", withLine(good, "start", "start 4059066666666666 0000000000000000 "
                                                     "4058D00000000000 0 0")},
        {"a pad stick past its end", withLine(good, "pad", "pad 1 40000000 0100000000")},
        {"no steering", withLine(good, "steering", "")},
        {"a mouse that does not steer", withLine(good, "steering", "steering 00000000 3eb33333")},
        {"a dead zone of the whole stick", withLine(good, "steering", "steering 3bc7e28c 3f800000")},
        {"steering that is not a number", withLine(good, "steering", "steering 7fc00000 3eb33333")},
        {"a pad with a button too few", withLine(good, "pad", "pad 1 be99999a 010000000")},
        {"a run that began with its second pad", withLine(good, "pad", "pad 2 be99999a 0100000000")},
        {"a pad numbered past the next", withLine(good, "p 4 2", "p 4 3 00000000 0000000000")},
        {"a pad numbered with a leading zero", withLine(good, "p 4 2", "p 4 02 00000000 0000000000")},
        {"a pad of the run back after another", withLine(withLine(good, "p 3 1", "p 3 2 00000000 0000000000"),
                                                          "p 4 2", "p 4 1 00000000 0000000000")},
        {"fewer clock readings than frames", withLine(good, "times", "times 3")},
        {"more clock readings than two a frame", withLine(good, "times", "times 9")},
        {"a clock step of no digits", withLine(good, "+", "+")},
        {"a clock step with a leading zero", withLine(good, "+", "+0a")},
        {"a clock step back of nothing", withLine(good, "+", "-0")},
        {"a clock step forward that runs round to a step back", withLine(good, "-", roundThePeak.str())},
        {"a clock step back that runs round to a step forward", withLine(good, "+", "-f000000000000000")},
        {"changes out of the writer's order", padAmongCursor},
        {"a clock step to below zero", withLine(good, "+", "+7ff0000000000000")},
        {"a start before zero", withLine(good, "start", "start 4059066666666666 bff0000000000000 "
                                                          "4058d00000000000 0 0")},
        {"a change of an unknown kind", withLine(good, "k 32 0 1", "x 32 0 1")},
        {"a key past the last key", withLine(good, "k 32 0 1", "k 349 0 1")},
        {"a mouse button past the last", withLine(good, "b 0 1 1", "b 8 1 1")},
        {"a negative read", withLine(good, "k 32 0 1", "k 32 -1 1")},
        {"a key neither up nor down", withLine(good, "k 32 0 1", "k 32 0 2")},
        {"a key's changes out of order", withLine(good, "k 32 4 0", "k 32 0 0")},
        {"a cursor that is not a number", withLine(good, "c 1", "c 1 7ff8000000000000 0000000000000000")},
        {"a window pause after the last frame", withLine(good, "w 4", "w 5")},
        {"window pauses out of order", withLine(good, "w 4", "w 1")},
        {"more changes than counted", withLine(good, "changes", "changes 11")},
        {"fewer changes than counted", withLine(good, "changes", "changes 13")},
        // Ten digits that a sum in 32 bits wraps round to the right count, frame or read.
        {"2^32 and the changes counted", withLine(good, "changes", "changes 4294967308")},
        {"2^32 and the frames counted", withLine(good, "frames", "frames 4294967300")},
        {"2^32 and a read", withLine(good, "k 32 0 1", "k 32 4294967296 1")},
        {"2^32 and a window pause's frame", withLine(good, "w 4", "w 4294967300")},
        {"larger than any replay", good + std::string(maxReplayBytes, 'x')},
    };
    for (const auto& bad : cases) {
        const ParsedReplay parsed = parseReplay(bad.text);
        // Damaged and not OtherVersion, even for format 0, which is no earlier format but a bad
        // header.
        EXPECT_EQ(parsed.status, ReplayStatus::Damaged) << bad.what;
        EXPECT_FALSE(parsed.reason.empty()) << bad.what;
        EXPECT_EQ(parsed.reason.find('\n'), std::string::npos) << bad.what << ": one line";
        // A refused file must hand back no part of what was read before the fault, even when only
        // its last line is bad.
        EXPECT_TRUE(parsed.replay.times.empty()) << bad.what;
    }
}

TEST(ReplayFile, AnotherVersionIsToldApartFromADamagedFile)
{
    const std::string good = formatReplay(sampleReplay());
    // The body would be damaged in a known format. The version must therefore be judged first, and
    // the rest of a later format left unread.
    const ParsedReplay later = parseReplay("marrowgate replay 3\n" + std::string(200, 'x'));
    EXPECT_EQ(later.status, ReplayStatus::OtherVersion);
    EXPECT_NE(later.reason.find("format 3"), std::string::npos) << later.reason;
    EXPECT_EQ(parseReplaySummary("marrowgate replay 7\n").status, ReplayStatus::OtherVersion);
}

// Our stamp with one of its words put otherwise.
std::string stampWith(std::size_t word, const std::function<std::string(const std::string&)>& change)
{
    // Splits the stamp at its blanks. The cases change words 0, 2, 4, 6 and 8 and leave the words
    // between them as they are.
    std::vector<std::string> words;
    std::istringstream stamp(replayStamp());
    for (std::string w; stamp >> w;) {
        words.push_back(w);
    }
    // A fatal assertion cannot be used in a function that returns a value. If the stamp is too
    // short, at() below throws instead of writing past the end.
    EXPECT_EQ(words.size(), 9u) << replayStamp();
    words.at(word) = change(words.at(word));
    std::string joined;
    for (const std::string& w : words) {
        joined += (joined.empty() ? "" : " ") + w;
    }
    return joined;
}

// Puts a fixed word in place of the old one. A string literal picks this overload and a function
// such as otherTree the other, as neither converts to what the other one takes.
std::string stampWith(std::size_t word, const std::string& other)
{
    return stampWith(word, [&](const std::string&) { return other; });
}

// The same commit built from a tree with changes, or from one without them.
std::string otherTree(const std::string& commit)
{
    const std::string modified = "-modified";
    // The min keeps the subtraction from running below zero for a commit shorter than the suffix:
    // with 3 characters it starts at 0. For a 12-character commit with "-modified" it is 21 - 9 =
    // 12.
    const std::size_t at = commit.size() - std::min(commit.size(), modified.size());
    // Takes the suffix off or puts it on, so the result differs from this build's own commit
    // whichever kind of tree it was built from.
    return commit.substr(at) == modified ? commit.substr(0, at) : commit + modified;
}

TEST(ReplayFile, AReplayOfAnotherStampIsRefusedWithOneLineNamingBoth)
{
    const std::string good = formatReplay(sampleReplay());
    // Makes sure the game line holds exactly the stamp, so that each case below differs from it by
    // its one changed word.
    ASSERT_NE(good.find("\ngame " + replayStamp() + "\n"), std::string::npos) << good;
    const struct {
        const char* what;
        std::string stamp;
    } others[] = {
        {"another version of the game", stampWith(0, "0.9.0")},
        {"another commit", stampWith(2, "0123456789ab")},
        {"the same commit with changes, or without them", stampWith(2, otherTree)},
        {"other models", stampWith(4, "00000000deadbeef")},
        {"another physics library", stampWith(6, "283")},
        {"physics in double precision", stampWith(8, "8")},
        {"a stamp of format 1 alone", replayGameVersion()},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.what);
        // Only the game line is changed and the header still says format 2, so the stamp alone
        // must lead to the refusal.
        const ParsedReplay parsed = parseReplay(withLine(good, "game", "game " + other.stamp));
        EXPECT_EQ(parsed.status, ReplayStatus::OtherVersion) << parsed.reason;
        EXPECT_NE(parsed.reason.find(other.stamp), std::string::npos) << parsed.reason;
        EXPECT_NE(parsed.reason.find(replayStamp()), std::string::npos) << parsed.reason;
        EXPECT_EQ(parsed.reason.find('\n'), std::string::npos) << parsed.reason;
        // The summary must refuse it too, or a run could be listed as playable and then fail to
        // load.
        EXPECT_EQ(parseReplaySummary(withLine(good, "game", "game " + other.stamp)).status,
                  ReplayStatus::OtherVersion);
    }
    // The escape character starts a terminal command, here one that clears the screen. The reason
    // quotes the file's words, so the character must be taken out before they are shown.
    const ParsedReplay escape = parseReplay(withLine(good, "game", "game 0.9.\x1b[2J"));
    EXPECT_EQ(escape.status, ReplayStatus::OtherVersion);
    EXPECT_EQ(escape.reason.find('\x1b'), std::string::npos) << "the file's words cannot steer a terminal";
}

// A replay as format 1 wrote it: the game's version alone, and one pad.
std::string inFormatOne(const std::string& text, const std::string& game)
{
    const std::string header = "marrowgate replay 2\n";
    // If the current format gets another number, this fails here and not through a wrongly cut
    // text further on.
    EXPECT_EQ(text.substr(0, header.size()), header);
    // Two lines are changed, the header and the game line. The rest of the body is the same in
    // both formats.
    return withLine("marrowgate replay 1\n" + text.substr(header.size()), "game", "game " + game);
}

TEST(ReplayFile, AReplayOfFormatOneIsStillRead)
{
    Replay replay = sampleReplay();
    replay.pads.pop_back();  // the second pad, which format 1 could not tell from the first
    const std::string current = formatReplay(replay);
    const std::string old = inFormatOne(current, replayGameVersion());

    const ParsedReplay parsed = parseReplay(old);
    ASSERT_EQ(parsed.status, ReplayStatus::Ok) << parsed.reason;
    // Equal text means that reading also brings the old file up to date: written again, it has the
    // format 2 header and the whole stamp in place of the version alone.
    EXPECT_EQ(formatReplay(parsed.replay), current) << "the same run, written in the current format";
    EXPECT_EQ(parseReplaySummary(old).status, ReplayStatus::Ok);

    // A format 1 file is compared by the game's version alone, so the reason names that and not
    // the whole stamp. The escape character must be kept out on this path as well.
    const ParsedReplay otherGame = parseReplay(inFormatOne(current, "0.9.\x1b[2J"));
    EXPECT_EQ(otherGame.status, ReplayStatus::OtherVersion);
    EXPECT_NE(otherGame.reason.find(replayGameVersion()), std::string::npos) << otherGame.reason;
    EXPECT_EQ(otherGame.reason.find('\x1b'), std::string::npos);
    // What format 1 never held.
    EXPECT_EQ(parseReplay(inFormatOne(formatReplay(sampleReplay()), replayGameVersion())).status,
              ReplayStatus::Damaged)
        << "a second pad";
    // Format 1 has room for the version only, so a whole stamp there is a malformed line and not a
    // sign of another game.
    EXPECT_EQ(parseReplay(inFormatOne(current, replayStamp())).status, ReplayStatus::Damaged) << "a whole stamp";
}

}  // namespace
