/*
 * Encodes and writes pictures on a worker thread that lives only while there is work. The game's
 * thread queues a picture with add, run takes them one at a time through write, and takeWritten
 * hands the results back. The mutex guards the queue, the results and the two flags, but is
 * released during the slow encoding. A picture is written to its part file first and gets its real
 * name only once it is whole.
 */
#include "desktop/png_writer.h"

#include "desktop/screenshot_file.h"

#include <FreeImage.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace {

// One write call may take only part of the data, so it repeats with what is left. A call
// interrupted by a signal is tried again; other errors end it with the system's message in reason.
bool writeAll(int file, const BYTE* data, DWORD size, std::string& reason)
{
    while (size > 0) {
        const ssize_t written = ::write(file, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            reason = std::strerror(errno);
            return false;
        }
        data += written;
        size -= static_cast<DWORD>(written);
    }
    return true;
}

bool encodeAndWrite(PendingPng& png, std::string& reason)
{
    FIBITMAP* frame = FreeImage_ConvertFromRawBits(png.pixels.data(), png.width, png.height, 4 * png.width, 32,
                                                   FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    // The window's alpha is whatever blending left in it; the picture is opaque.
    FIBITMAP* bitmap = frame ? FreeImage_ConvertTo24Bits(frame) : nullptr;
    if (frame) {
        FreeImage_Unload(frame);
    }
    if (!bitmap) {
        reason = "could not convert the frame";
        return false;
    }
    FIMEMORY* memory = FreeImage_OpenMemory();
    // Speed before size: the writer shares the machine with the game.
    bool ok = FreeImage_SaveToMemory(FIF_PNG, bitmap, memory, PNG_Z_BEST_SPEED) != FALSE;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!ok || !FreeImage_AcquireMemory(memory, &data, &size)) {
        reason = "could not encode the PNG";
        ok = false;
    } else {
        ok = writeAll(png.file, data, size, reason);
    }
    // The encoded bytes belong to this memory stream, so it is closed only after they have been
    // written.
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    // On the disk before it has its name, so that not even a power cut leaves
    // a picture's name on an empty file.
    if (ok && ::fsync(png.file) != 0) {
        reason = std::strerror(errno);
        ok = false;
    }
    // Some file systems report a failed write only at close. An earlier failure keeps its own
    // reason.
    if (::close(png.file) != 0 && ok) {
        reason = std::strerror(errno);
        ok = false;
    }
    return ok;
}

// An empty reason from nameWholeShot means that the picture has its name. After a failure the part
// file is removed, and path is set to the plain name for the message.
WrittenPng write(PendingPng& png)
{
    WrittenPng result;
    if (encodeAndWrite(png, result.reason)) {
        result.reason = nameWholeShot(png.partPath, png.stem, result.path);
        result.saved = result.reason.empty();
    }
    if (!result.saved) {
        ::unlink(png.partPath.c_str());
        result.path = png.stem + ".png";
    }
    return result;
}

}  // namespace

std::thread PngWriter::startStdThread(std::function<void()> work)
{
    return std::thread([work = std::move(work)] {
        // The writer takes what the game leaves: on a busy machine a picture
        // may take a little longer, the next frames not.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
        work();
    });
}

PngWriter::PngWriter(std::size_t most, StartThread start) : maxPictures(most), startThread(std::move(start)) {}

PngWriter::~PngWriter() { finish(); }

// The lock is held from the room check to the push, so the limit cannot be overrun between them.
std::string PngWriter::add(PendingPng& png)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (std::string full = whyNoRoomLocked(); !full.empty()) {
        return full;
    }
    if (!running) {
        // The last thread has left its loop and ends without the lock.
        if (worker.joinable()) {
            worker.join();
        }
        try {
            // startThread must return without running the work itself: run begins by taking the
            // lock held here. For the same reason a new thread finds the picture already queued
            // when it first looks.
            worker = startThread([this] { run(); });
        } catch (const std::system_error& error) {
            return "cannot start a thread to write it: " + error.code().message();
        }
        running = true;
    }
    queue.push_back(std::move(png));
    lock.unlock();
    changed.notify_all();
    return {};
}

std::string PngWriter::whyNoRoom()
{
    const std::lock_guard<std::mutex> lock(mutex);
    return whyNoRoomLocked();
}

// The caller must hold the mutex. The picture being written counts too: with a limit of 3, two
// queued and one in writing leave no room. Finished results do not count.
std::string PngWriter::whyNoRoomLocked() const
{
    const bool full = queue.size() + (writing ? 1 : 0) >= maxPictures;
    return full ? "the last " + std::to_string(maxPictures) + " shots are still being written" : std::string();
}

std::vector<WrittenPng> PngWriter::takeWritten()
{
    const std::lock_guard<std::mutex> lock(mutex);
    std::vector<WrittenPng> finished;
    finished.swap(written);
    return finished;
}

// Waits for the loop to end before joining. It may be called again, as the destructor does, and a
// later add starts a new thread.
void PngWriter::finish()
{
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return !running; });
    lock.unlock();
    if (worker.joinable()) {
        worker.join();
    }
}

void PngWriter::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!queue.empty()) {
        PendingPng png = std::move(queue.front());
        queue.pop_front();
        writing = true;
        lock.unlock();
        // Done without the lock, so that the game's thread can add pictures and collect results
        // meanwhile.
        WrittenPng result = write(png);
        lock.lock();
        writing = false;
        written.push_back(std::move(result));
    }
    // Cleared under the same hold of the lock that found the queue empty. Otherwise add could
    // queue a picture for a thread that is about to end.
    running = false;
    changed.notify_all();
}
