#pragma once
// PNG files encoded and written on a thread of their own: a shot costs the
// game's thread the read-back of the frame, not the seconds a busy machine
// may take to compress and write it. The thread runs while there is work
// and ends when there is none.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A frame read back from GL: 8-bit B, G, R, A pixels, bottom row first. Four
// bytes a pixel is what the driver holds, so the read-back is a plain copy;
// the writer drops the alpha.
struct PendingPng {
    int file = -1;         // the hidden part file, open for writing; the writer closes it
    std::string partPath;  // where the picture is written until it is whole
    std::string stem;      // the name it is to have, without "_2" or ".png" (desktop/screenshot_file.h)
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// What became of one picture.
struct WrittenPng {
    bool saved = false;
    std::string path;    // its name; where it failed, the name it was to have
    std::string reason;  // why it failed
};

class PngWriter {
public:
    // How the writer's thread is started: as a std::thread, unless a test
    // holds the work back to run it when it chooses. May throw
    // std::system_error, as std::thread does when no thread can be had.
    using StartThread = std::function<std::thread(std::function<void()> work)>;
    static std::thread startStdThread(std::function<void()> work);

    explicit PngWriter(std::size_t maxPictures, StartThread startThread = startStdThread);
    ~PngWriter();  // finishes the pictures in hand
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Takes the picture (moved from) and returns an empty string; or leaves
    // it to the caller and says why not: `maxPictures` are in hand already,
    // each a whole frame in memory, or no thread can be started.
    std::string add(PendingPng& png);
    // Empty when add would take one more picture now, else why not: asked
    // first, a shot that would be refused costs no read-back of the frame.
    std::string whyNoRoom();
    // The pictures finished since the last call, in the order they were added.
    std::vector<WrittenPng> takeWritten();
    // Waits until every picture in hand is finished.
    void finish();

private:
    void run();
    std::string whyNoRoomLocked() const;

    const std::size_t maxPictures;
    const StartThread startThread;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<PendingPng> queue;
    std::vector<WrittenPng> written;
    bool writing = false;  // a picture is out of the queue and not yet finished
    bool running = false;  // the thread is in its loop
    std::thread worker;
};
