// The score table's text as a player's disk may hold it. Whatever the bytes,
// the reader ends and refuses a text as a whole or takes it; a table it takes
// stands best first and formats back to a text that reads as the same table.
#include "scores/score_table.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "score table: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedScores parsed = parseScores(text);
    if (parsed.status != ScoreFileStatus::Ok) {
        require(parsed.table.empty(), "a refused text left runs behind");
        return 0;
    }
    require(parsed.table.size() <= maxScoreRuns, "more runs than the table keeps");
    require(std::is_sorted(parsed.table.begin(), parsed.table.end(),
                           [](const ScoreRun& a, const ScoreRun& b) { return a.score > b.score; }),
            "the runs do not stand best first");

    const std::string written = formatScores(parsed.table);
    const ParsedScores again = parseScores(written);
    require(again.status == ScoreFileStatus::Ok, "what the writer made of a table does not read back");
    require(again.table == parsed.table, "the table changed on its way through the text");
    require(formatScores(again.table) == written, "the text changed on its second way through");
    return 0;
}
