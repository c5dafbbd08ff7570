#include "desktop/png_writer.h"

#include <FreeImage.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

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
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    if (::close(png.file) != 0 && ok) {
        reason = std::strerror(errno);
        ok = false;
    }
    return ok;
}

void write(PendingPng& png)
{
    std::string reason;
    if (!encodeAndWrite(png, reason)) {
        ::unlink(png.path.c_str());
        std::cerr << "Screenshot not saved to " << png.path << ": " << reason << std::endl;
    }
}

// One thread, started with the first shot, that writes the queue in order.
class PngWriter {
public:
    PngWriter() = default;
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    ~PngWriter()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        if (worker.joinable()) {
            worker.join();
        }
    }

    void add(PendingPng png)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(std::move(png));
            if (!worker.joinable()) {
                worker = std::thread([this] { run(); });
            }
        }
        changed.notify_all();
    }

    void finish()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return queue.empty() && !busy; });
    }

private:
    void run()
    {
        // The writer takes what the game leaves: on a busy machine a picture
        // may take a little longer, the next frames not.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
        std::unique_lock<std::mutex> lock(mutex);
        while (true) {
            changed.wait(lock, [this] { return stopping || !queue.empty(); });
            if (queue.empty()) {
                return;  // stopping, with nothing left to write
            }
            PendingPng png = std::move(queue.front());
            queue.pop_front();
            busy = true;
            lock.unlock();
            write(png);
            lock.lock();
            busy = false;
            changed.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<PendingPng> queue;
    bool busy = false;
    bool stopping = false;
    std::thread worker;
};

PngWriter& writer()
{
    static PngWriter instance;
    return instance;
}

}  // namespace

void writePngInBackground(PendingPng png) { writer().add(std::move(png)); }

void finishPngWrites() { writer().finish(); }
