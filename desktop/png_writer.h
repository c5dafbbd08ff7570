#pragma once
// PNG files encoded and written on a thread of their own: a shot costs the
// game's thread the read-back of the frame, not the seconds a busy machine
// may take to compress and write it.

#include <string>
#include <vector>

// A frame read back from GL: 8-bit B, G, R, A pixels, bottom row first. Four
// bytes a pixel is what the driver holds, so the read-back is a plain copy;
// the writer drops the alpha.
struct PendingPng {
    int file = -1;      // open for writing; the writer closes it
    std::string path;   // for the messages
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// Queues the picture; the file is complete once finishPngWrites returns. A
// failed write prints one line on standard error and removes the file.
void writePngInBackground(PendingPng png);
// Waits until every queued picture is written.
void finishPngWrites();
