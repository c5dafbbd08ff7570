// A replay file as it may come from another player. Whatever the bytes, the
// reader takes a replay or refuses it as a whole; what it takes writes back
// to the same bytes (one of format 1 to the same bytes in the current format:
// its header and game line alone change), and its summary alone reads the
// same as the whole file.
#include "replays/replay_file.h"

#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void check(bool holds, const char* what) { require(holds, "replay", what); }

bool sameSummary(const ReplaySummary& a, const ReplaySummary& b)
{
    return a.score == b.score && a.basketballs == b.basketballs && a.livesLeft == b.livesLeft && a.won == b.won &&
           a.when == b.when && a.frames == b.frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedReplay parsed = parseReplay(text);
    const ParsedReplay summary = parseReplaySummary(text);
    if (parsed.status != ReplayStatus::Ok) {
        check(!parsed.reason.empty(), "a refused file without a reason");
        return 0;
    }
    // The table view reads only the head of each file: it must never show a
    // run otherwise than the whole file would play it.
    check(summary.status == ReplayStatus::Ok, "a whole file takes what its summary alone refuses");
    check(sameSummary(summary.replay.summary, parsed.replay.summary), "the summary alone reads another run");

    const std::string written = formatReplay(parsed.replay);
    constexpr std::string_view formatOne = "marrowgate replay 1\n";
    if (text.substr(0, formatOne.size()) == formatOne) {
        const std::size_t body = text.find('\n', formatOne.size()) + 1;
        const std::string current = "marrowgate replay " + std::to_string(replayFileVersion) + "\ngame " +
                                    replayStamp() + "\n" + std::string(text.substr(body));
        check(written == current, "a replay of format 1 writes back as another run");
        return 0;
    }
    check(written == text, "a replay taken writes back to other bytes");
    return 0;
}
