/*
 * Takes screenshots in two halves. takeScreenshot copies the back buffer on the calling thread and
 * hands the pixels to one shared PngWriter; tellWrittenShots later collects the finished pictures
 * and reports them to the player and the console. The GL context must be current for the first
 * half.
 */
#include "desktop/screenshot.h"

#include "app/entry.h"
#include "app/window_size.h"
#include "desktop/png_writer.h"
#include "desktop/screenshot_file.h"
#include "render/hud_lines.h"
#include "storage/wall_clock.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

namespace {

// Built at the first call, so a run that never reaches for the writer creates none.
PngWriter& writer()
{
    static PngWriter instance(maxShotsInHand);
    return instance;
}

std::vector<unsigned char> readFrame(int width, int height)
{
    std::vector<unsigned char> pixels(4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // At four bytes a pixel every row is already a multiple of 4, so no padding is added: 1023
    // pixels make 4092 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void reportNotSaved(const std::string& why) { std::cerr << "Screenshot not saved: " << why << std::endl; }

}  // namespace

// Refusals come before the costly step: the room in the writer and the part file are settled
// before the frame is read back.
void takeScreenshot()
{
    if (!windowHasArea()) {
        return;
    }
    if (const std::string full = writer().whyNoRoom(); !full.empty()) {
        reportNotSaved(full);
        return;
    }
    const std::string folder = screenshotFolder();
    PendingPng png;
    png.stem = screenshotStem(folder, wallClockNow());
    std::string reason;
    png.file = createPartFile(folder, png.stem, png.partPath, reason);
    if (png.file < 0) {
        reportNotSaved("cannot write to " + (folder.empty() ? std::string("the pictures folder") : folder) + ": " +
                       reason);
        return;
    }
    png.width = windowWidth;
    png.height = windowHeight;
    png.pixels = readFrame(windowWidth, windowHeight);
    const std::string refused = writer().add(png);
    // A refused picture was not moved from, so its open file and part path are still here to be
    // cleaned up.
    if (!refused.empty()) {
        ::close(png.file);
        ::unlink(png.partPath.c_str());
        reportNotSaved(refused);
    }
}

void tellWrittenShots()
{
    for (const WrittenPng& shot : writer().takeWritten()) {
        if (shot.saved) {
            std::cout << "Screenshot saved to " << shot.path << std::endl;
            showNotice("Screenshot: " + std::filesystem::path(shot.path).filename().string(),
                       screenshotNoticeSeconds);
        } else {
            std::cerr << "Screenshot not saved to " << shot.path << ": " << shot.reason << std::endl;
        }
    }
}

void finishPngWrites() { writer().finish(); }

void finishShotsOnQuitting()
{
    // Hidden first, because the next call blocks until the last picture is finished. Only then are
    // all the results there to be told.
    glfwHideWindow(window);
    finishPngWrites();
    tellWrittenShots();
}
