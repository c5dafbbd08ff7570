#pragma once
// Screenshots of the current GL window and the text a reader finds in them.

#include "support/window_png.h"

#include <string>

// Everything tesseract reads in the image, after turning it into large dark
// text on white, with all whitespace removed: sparse screen texts compare
// reliably that way, since OCR is loose about blanks. Each pixel keeps its
// brightest channel, so dark red text stands out as well as white does.
std::string readTextOnScreen(const std::string& pngPath);

// Removes all whitespace, for comparing with readTextOnScreen.
std::string withoutBlanks(const std::string& text);
