#include "support/file_size_limit.h"

#include <cstdio>
#include <cstdlib>

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    rlimit limit{};
    if (sigaction(SIGXFSZ, &ignore, &savedAction) != 0 || getrlimit(RLIMIT_FSIZE, &saved) != 0) {
        std::perror("FileSizeLimit");
        std::abort();
    }
    // Only the soft limit: any process may raise it again, up to the hard one.
    limit = saved;
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        std::perror("FileSizeLimit");
        std::abort();
    }
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &savedAction, nullptr);
}
