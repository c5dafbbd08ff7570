// The score table's text as a player's disk may hold it. Whatever the bytes,
// the reader ends and refuses a text as a whole or takes it; a table it takes
// stands best first and formats back to a text that reads as the same table.
// Every text it does not refuse as damaged begins as a table of ours, so a
// linked file that does not is never one the game could have read.
#include "scores/score_table.h"

#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void check(bool holds, const char* what) { require(holds, "score table", what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedScores parsed = parseScores(text);
    if (parsed.status != ScoreFileStatus::Corrupt) {
        check(beginsAsScoreTable(text), "a text taken, or left for a newer version, does not begin as a table");
    }
    if (parsed.status != ScoreFileStatus::Ok) {
        check(parsed.table.empty(), "a refused text left runs behind");
        return 0;
    }
    check(parsed.table.size() <= maxScoreRuns, "more runs than the table keeps");
    check(std::is_sorted(parsed.table.begin(), parsed.table.end(),
                           [](const ScoreRun& a, const ScoreRun& b) { return a.score > b.score; }),
            "the runs do not stand best first");

    const std::string written = formatScores(parsed.table);
    check(beginsAsScoreTable(written), "what the writer made of a table does not begin as one");
    const ParsedScores again = parseScores(written);
    check(again.status == ScoreFileStatus::Ok, "what the writer made of a table does not read back");
    check(again.table == parsed.table, "the table changed on its way through the text");
    check(formatScores(again.table) == written, "the text changed on its second way through");
    return 0;
}
