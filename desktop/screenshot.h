#pragma once
// F12: the frame as the player sees it, texts included, saved as a PNG in the
// pictures folder (desktop/screenshot_file.h).

// How long the notice of a saved shot stays on screen.
inline constexpr double screenshotNoticeSeconds = 3.0;
// Shots read back and not yet written, each a whole frame in memory: a key
// pressed again and again on a slow disk must not fill the memory.
inline constexpr int maxShotsInHand = 3;

// Reads the frame just drawn from the back buffer, so it must run after the
// frame is drawn and before the swap, and hands it to the writer. A folder
// that cannot be written, a writer with its hands full or without a thread
// cost the picture and one line on standard error, nothing else.
void takeScreenshot();
// Once a frame: each shot the writer has finished since is told, a saved
// one in one line on standard output and a notice on screen, a failed one in
// one line on standard error.
void tellWrittenShots();
// Waits until every shot in hand is written; tellWrittenShots tells of them.
void finishPngWrites();
// As the game quits: the window goes at once, the shots in hand are finished
// out of sight and told.
void finishShotsOnQuitting();
