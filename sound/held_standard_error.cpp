/*
 * Holds back standard error by pointing its descriptor at a memory file and keeping a copy of the
 * real one. The destructor puts the real one back, then copies the held text out unless it was
 * dropped.
 */
#include "sound/held_standard_error.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace {

void flushStandardError()
{
    std::cerr.flush();
    std::fflush(stderr);
}

// Writes all of `size` bytes, as far as the descriptor takes them.
void writeAll(int descriptor, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = write(descriptor, data, static_cast<std::size_t>(size));
        if (written <= 0) {
            return;
        }
        data += written;
        size -= written;
    }
}

void copyFromStart(int from, int to)
{
    // The duplicated descriptor shares its file offset with `holder`, so after the writes it
    // stands at the end and reading must start over.
    if (lseek(from, 0, SEEK_SET) != 0) {
        return;
    }
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(from, buffer, sizeof buffer)) > 0) {
        writeAll(to, buffer, got);
    }
}

}  // namespace

HeldStandardError::HeldStandardError()
{
    // Text buffered earlier must go to the real standard error, not into the memory file.
    flushStandardError();
    holder = memfd_create("marrowgate-held-stderr", MFD_CLOEXEC);
    if (holder < 0) {
        return;
    }
    // The copy gets number 3 or higher, so it cannot take a closed standard stream's place.
    savedStandardError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (savedStandardError < 0 || dup2(holder, STDERR_FILENO) < 0) {
        if (savedStandardError >= 0) {
            close(savedStandardError);
            savedStandardError = -1;
        }
        close(holder);
        holder = -1;
    }
}

HeldStandardError::~HeldStandardError()
{
    if (holder < 0) {
        return;
    }
    // Must come before the restore, or buffered text would escape the hold, even when dropped.
    flushStandardError();
    dup2(savedStandardError, STDERR_FILENO);
    close(savedStandardError);
    if (!dropped) {
        copyFromStart(holder, STDERR_FILENO);
    }
    close(holder);
}
