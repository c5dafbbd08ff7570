#pragma once
// The runs the table view lists: the table of the best runs, each with its
// replay where it has one, then the replays other players shared, copied
// into the folder of shared replays beside the table (scores/run_replays.h),
// or where they were copied until now.

#include "scores/score_table.h"

#include <filesystem>
#include <string>
#include <vector>

inline constexpr std::size_t maxSharedRows = 5;
// Enough of a replay file to read its summary.
inline constexpr std::size_t replaySummaryBytes = 4096;

struct BestRun {
    int place = 0;  // 1 to 10 in the table; 0 for a shared replay
    ScoreRun run;
    std::filesystem::path replay;  // empty when the run has none
};

struct BestRuns {
    std::vector<BestRun> rows;
    std::string problem;  // why the table could not be read; empty when it was (or is missing)
};

// The table beside `scoreFile` and the best maxSharedRows shared replays.
BestRuns readBestRuns(const std::filesystem::path& scoreFile);
