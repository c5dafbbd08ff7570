#pragma once
// Where screenshots go, and a file there that no earlier shot owns.

#include <ctime>
#include <string>

// $XDG_PICTURES_DIR/Marrowgate, or ~/Pictures/Marrowgate where the pictures
// folder is not set (storage/player_folders.h). Empty when neither that nor
// HOME is known.
std::string screenshotFolder();

// A new file in `folder` (made, with its parents, when missing), named for
// the local time `when`: Marrowgate_2026-12-17_15-04-05.png, and _2, _3 ...
// after it for further shots in the same second. Opened with O_EXCL, so no
// shot ever overwrites another file. Returns the descriptor and sets `path`;
// on failure returns -1 and sets `reason`.
int createScreenshotFile(const std::string& folder, std::time_t when, std::string& path, std::string& reason);
