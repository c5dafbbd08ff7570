#include "support/no_new_threads.h"

#include <cstdio>
#include <cstdlib>

namespace {

// More than a process can map: 64 TiB of the 128 TiB a process may address,
// so no mmap of it fits, whatever the system's overcommit rules.
constexpr std::size_t impossibleStack = std::size_t{1} << 46;

}  // namespace

NoNewThreads::NoNewThreads()
{
    pthread_attr_t impossible;
    if (pthread_getattr_default_np(&saved) != 0 || pthread_attr_init(&impossible) != 0 ||
        pthread_attr_setstacksize(&impossible, impossibleStack) != 0 ||
        pthread_setattr_default_np(&impossible) != 0) {
        std::fprintf(stderr, "NoNewThreads: cannot change the default thread attributes\n");
        std::abort();
    }
    pthread_attr_destroy(&impossible);
}

NoNewThreads::~NoNewThreads()
{
    pthread_setattr_default_np(&saved);
    pthread_attr_destroy(&saved);
}
