#pragma once
// Faults of the disk under the player's files, made on purpose: a folder
// whose flush fails after a file in it took its new name, as a failing disk
// or a network file system reports it.

#include <cerrno>

class FailingFolderFlush {
public:
    explicit FailingFolderFlush(int error = EIO);
    ~FailingFolderFlush();
    FailingFolderFlush(const FailingFolderFlush&) = delete;
    FailingFolderFlush& operator=(const FailingFolderFlush&) = delete;
};
