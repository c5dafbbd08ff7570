#pragma once
// F12: the frame as the player sees it, texts included, saved as a PNG in the
// pictures folder (app/screenshot_file.h).

#include <string>

// How long the notice of a saved shot stays on screen.
inline constexpr double screenshotNoticeSeconds = 3.0;

// The notice of the latest shot and the frame time it was taken at; empty
// before the first.
extern std::string screenshotNotice;
extern double screenshotNoticeTime;

// Reads the frame just drawn from the back buffer, so it must run after the
// frame is drawn and before the swap. Says where the file goes in one line on
// standard output; a folder that cannot be written costs the picture and one
// line on standard error, nothing else.
void takeScreenshot();
