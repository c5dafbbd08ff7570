#pragma once
// The replays kept with the table: a run in the table may name one file in
// the folder "replays" beside the table file. A run's replay is written
// before the table names it and removed once the table no longer does. The
// table's lock covers both, so games that end at once in two processes never
// lose a replay to each other.

#include "scores/score_table.h"
#include "storage/whole_file.h"

#include <filesystem>
#include <string>

// The folder of the replays kept with the table `scoreFile`.
std::filesystem::path replayFolderFor(const std::filesystem::path& scoreFile);

// Writes `text` whole as a new file in `folder` (made when missing), under a
// name no file there has: the run's date and time and its score
// (2026-12-17_15-32-00_550.replay), with _2, _3 ... after a taken one. Sets
// `name` once the file has it. The caller holds the table's lock.
FileOutcome keepReplay(const std::filesystem::path& folder, const std::string& text, const ScoreRun& run,
                       std::string& name);

// Removes the files that runs of `before` named and no run of `after` names:
// the replays of runs that fell out of the table.
[[nodiscard]] Failure removeDroppedReplays(const std::filesystem::path& folder, const ScoreTable& before,
                                           const ScoreTable& after);
