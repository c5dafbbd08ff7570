#pragma once
// Where screenshots go, and how a shot gets its name there: it is written
// under a hidden name of its own and takes its picture's name only when it
// is whole, never the name of a file that is there already.

#include <ctime>
#include <string>

// $XDG_PICTURES_DIR/Marrowgate, or ~/Pictures/Marrowgate where the pictures
// folder is not set (storage/player_folders.h). Empty when neither that nor
// HOME is known.
std::string screenshotFolder();

// The name of a shot taken at the local time `when`, without its ending:
// <folder>/Marrowgate_2026-12-17_15-04-05.
std::string screenshotStem(const std::string& folder, std::time_t when);

// A new hidden file in `folder` (made, with its parents, when missing) to
// write the shot of `stem` into: .Marrowgate_2026-12-17_15-04-05.png.part,
// with _2, _3 ... before ".png" where that is taken. Opened with O_EXCL.
// Returns the descriptor and sets `path`; on failure returns -1 and sets `reason`.
int createPartFile(const std::string& folder, const std::string& stem, std::string& path, std::string& reason);

// Gives the whole file at `partPath` the first free name of stem.png,
// stem_2.png, stem_3.png ..., never replacing a file, and sets `path`.
// Returns an empty string, or why the file keeps its hidden name.
std::string nameWholeShot(const std::string& partPath, const std::string& stem, std::string& path);
