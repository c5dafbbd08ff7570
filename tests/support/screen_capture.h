#pragma once
// Screenshots of the current GL window and the text a reader finds in them.

#include <string>

// Reads the window's current draw buffer (width x height from the lower-left
// corner) and writes it as a PNG file. Returns false when the file cannot be written.
bool saveWindowPng(const std::string& path, int width, int height);

// Everything tesseract reads in the image, after turning it into large dark
// text on white, with all whitespace removed: sparse screen texts compare
// reliably that way, since OCR is loose about blanks. Each pixel keeps its
// brightest channel, so dark red text stands out as well as white does.
std::string readTextOnScreen(const std::string& pngPath);

// Removes all whitespace, for comparing with readTextOnScreen.
std::string withoutBlanks(const std::string& text);
