#pragma once
// The replays kept with the table: a run in the table may name one file in
// the folder "replays" beside the table file. A run's replay is written
// before the table names it, and a replay of the game's own that no run names
// goes once the table is written. The table's lock covers all of it, so games
// that end at once in two processes never lose a replay to each other.
//
// Replays that other players shared have a folder of their own,
// "replays/shared", which the game only reads. Until this version they were
// copied into "replays" itself; the first game that ends moves them over.

#include "scores/score_table.h"
#include "storage/whole_file.h"

#include <filesystem>
#include <string>
#include <string_view>

// The folder of the replays kept with the table `scoreFile`.
std::filesystem::path replayFolderFor(const std::filesystem::path& scoreFile);
// The folder of the replays that other players shared, inside that one.
std::filesystem::path sharedReplayFolderFor(const std::filesystem::path& scoreFile);

// Whether `name` is one that the game gives the replays of its own runs:
// <date>_<time>_<score>.replay, or <score>.replay for a run whose date was
// not known, either with _2, _3 ... before ".replay".
bool isOwnReplayName(std::string_view name);
// Whether a replay file in the replays folder that no run of the table names
// is the game's own that lost its run (left by a crash between the replay and
// its table, or by a damaged table moved aside), rather than a shared one
// copied there. Before the shared replays have their folder, every such file
// may be a shared one; after, those with a name of the game's own are its own.
bool isLostOwnReplay(std::string_view name, bool sharedFolderMade);

// Writes `text` whole as a new file in `folder` (made when missing), under a
// name no file there has: the run's date and time and its score
// (2026-12-17_15-32-00_550.replay), with _2, _3 ... after a taken one. Sets
// `name` once the file has it. The caller holds the table's lock.
FileOutcome keepReplay(const std::filesystem::path& folder, const std::string& text, const ScoreRun& run,
                       std::string& name);

// Once `after` is the table on disk, under its lock: a replay that a run of
// `before` named and none of `after` does goes with its run, and so does a
// lost one of the game's own; a shared one in the replays folder is moved
// into the folder of shared replays, which is made when missing. A shared
// replay is never removed. Empty when all went well, else what did not.
[[nodiscard]] Failure tidyReplays(const std::filesystem::path& scoreFile, const ScoreTable& before,
                                  const ScoreTable& after);
