#include "desktop/screenshot.h"

#include "app/entry.h"
#include "app/game_state.h"
#include "app/window_size.h"
#include "desktop/png_writer.h"
#include "desktop/screenshot_file.h"
#include "render/hud_lines.h"

#include <GL/glew.h>

#include <ctime>
#include <filesystem>
#include <iostream>

std::string screenshotNotice;
double screenshotNoticeTime = 0.0;

namespace {

std::vector<unsigned char> readFrame(int width, int height)
{
    std::vector<unsigned char> pixels(4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace

void takeScreenshot()
{
    if (!windowHasArea()) {
        return;
    }
    const std::string folder = screenshotFolder();
    std::string path;
    std::string reason;
    const int file = createScreenshotFile(folder, std::time(nullptr), path, reason);
    if (file < 0) {
        std::cerr << "Screenshot not saved: cannot write to " << (folder.empty() ? "the pictures folder" : folder)
                  << ": " << reason << std::endl;
        return;
    }
    PendingPng png;
    png.file = file;
    png.path = path;
    png.width = windowWidth;
    png.height = windowHeight;
    png.pixels = readFrame(windowWidth, windowHeight);
    writePngInBackground(std::move(png));
    std::cout << "Screenshot saved to " << path << std::endl;
    screenshotNotice = "Screenshot: " + std::filesystem::path(path).filename().string();
    screenshotNoticeTime = frameTime;
    showNotice(screenshotNotice, screenshotNoticeSeconds);
}
