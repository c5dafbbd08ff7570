#include "support/screen_capture.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include <cctype>
#include <cstdio>
#include <vector>

bool saveWindowPng(const std::string& path, int width, int height)
{
    // GL rows come bottom first, as FreeImage stores them; BGRA matches its
    // little-endian pixel layout.
    std::vector<BYTE> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    FIBITMAP* image = FreeImage_ConvertFromRawBits(pixels.data(), width, height, width * 4, 32, FI_RGBA_RED_MASK,
                                                   FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    if (image == nullptr) {
        return false;
    }
    FIBITMAP* opaque = FreeImage_ConvertTo24Bits(image);
    FreeImage_Unload(image);
    const bool saved = opaque != nullptr && FreeImage_Save(FIF_PNG, opaque, path.c_str(), PNG_DEFAULT) != FALSE;
    if (opaque != nullptr) {
        FreeImage_Unload(opaque);
    }
    return saved;
}

std::string withoutBlanks(const std::string& text)
{
    std::string packed;
    for (const char c : text) {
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
    pclose(pipe);
    std::remove(prepared.c_str());
    return withoutBlanks(text);
}
