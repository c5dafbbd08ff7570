#pragma once
// A disk that takes no more bytes, without root: while a limit lives, a write
// that would make any file of this process larger than it fails part way
// with EFBIG, as one on a full disk fails with ENOSPC. SIGXFSZ, which would
// end the process, is ignored meanwhile.

#include <signal.h>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    struct sigaction savedAction {};
};
