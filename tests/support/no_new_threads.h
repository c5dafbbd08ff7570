#pragma once
// While one lives, no new thread of this process can start: each would ask
// for a stack larger than the whole address space, so pthread_create fails
// with EAGAIN as it does when a system is out of threads or memory.

#include <pthread.h>

class NoNewThreads {
public:
    NoNewThreads();
    ~NoNewThreads();
    NoNewThreads(const NoNewThreads&) = delete;
    NoNewThreads& operator=(const NoNewThreads&) = delete;

private:
    pthread_attr_t saved{};
};
