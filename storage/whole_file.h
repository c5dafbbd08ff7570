#pragma once
// The player's small files (the score table, and what else the game keeps),
// read with a bound and written whole: a crash or a power cut at any moment
// leaves the old file or the new one, never a torn one, and a file that is
// bad is moved aside, never deleted.

#include "storage/file_descriptor.h"

#include <cstddef>
#include <filesystem>
#include <string>

// Empty when it worked, else why not, in words for a message line.
using Failure = std::string;

// The text goes to `file`.new beside it, is flushed to the disk and then
// takes the file's name; the folder is flushed after. The caller holds the
// folder's lock (lockFile), which keeps other writers out of the `.new` file.
Failure replaceFile(const std::filesystem::path& file, const std::string& text);

enum class FileState { Missing, Read, Unreadable };

struct FileContents {
    FileState state = FileState::Unreadable;
    std::string text;  // at most one byte more than maxBytes: more says "too long"
    Failure failure;
};

// Reads a regular file up to one byte past maxBytes.
FileContents readBounded(const std::filesystem::path& file, std::size_t maxBytes);

// Moves a bad file aside as `file`.bad-<date>-<time>-<n>, under a name that no
// other file has, so nothing kept earlier is lost. Sets `movedTo`.
Failure moveAside(const std::filesystem::path& file, std::filesystem::path& movedTo);

// Takes an exclusive lock on `lockPath` (made when missing), held while `lock`
// stays open. A lock file of its own, because the files it guards are
// replaced by others with every write.
Failure lockFile(const std::filesystem::path& lockPath, FileDescriptor& lock);

// The local time now in strftime's `format`; empty when it cannot be told.
std::string localTimeText(const char* format);
