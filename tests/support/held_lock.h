#pragma once
// A lock on one of the player's files held by another process, as by a copy
// of the game stopped with Ctrl-Z inside its write: the score probe takes it
// and keeps it until the test lets go.

#include <filesystem>

#include <sys/types.h>

class HeldLock {
public:
    // Returns once the lock on `lockFile` (made when missing; its folder must
    // exist) is held.
    explicit HeldLock(const std::filesystem::path& lockFile);
    ~HeldLock();  // lets go
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool held() const { return holding; }
    // The holder lets go of the lock and ends.
    void release();

private:
    pid_t holder = -1;
    int toHolder = -1;
    bool holding = false;
};
