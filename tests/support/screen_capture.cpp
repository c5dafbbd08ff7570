/*
 * Has ImageMagick's convert and then tesseract, run as one shell command, turn an image file into
 * text, and strips the whitespace from the result.
 */
#include "support/screen_capture.h"

#include <cctype>
#include <cstdio>

std::string withoutBlanks(const std::string& text)
{
    std::string packed;
    for (const char c : text) {
        // Without the cast, bytes above 127 could reach isspace as negative values, which is
        // undefined.
        if (std::isspace(static_cast<unsigned char>(c)) == 0) {
            packed += c;
        }
    }
    return packed;
}

std::string readTextOnScreen(const std::string& pngPath)
{
    const std::string prepared = pngPath + ".ocr.png";
    const std::string command = "convert '" + pngPath + "' -separate -evaluate-sequence Max -negate -resize 300% '" + prepared +
                                "' && tesseract '" + prepared + "' - --psm 11 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    std::string text;
    char chunk[512];
    std::size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        text.append(chunk, count);
    }
    // pclose waits for the command to end, so the intermediate image is no longer in use when it
    // is removed.
    pclose(pipe);
    std::remove(prepared.c_str());
    return withoutBlanks(text);
}
