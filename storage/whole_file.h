#pragma once
// The player's small files (the score table, and what else the game keeps),
// read with a bound and written whole: a crash or a power cut at any moment
// leaves the old file or the new one, never a torn one, and a file that is
// bad is moved aside, never deleted.

#include "storage/file_descriptor.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

// Empty when it worked, else why not, in words for a message line.
using Failure = std::string;

// What became of a write or a move: whether the file has its new name, and
// why not; or, when it has, why a crash may still undo it (the folder could
// not be flushed to the disk), which is a warning: the file counts as written.
struct [[nodiscard]] FileOutcome {
    bool done = false;
    Failure failure;

    bool flushFailed() const { return done && !failure.empty(); }
};

// Makes `folder` and every folder above it that is missing, each with mode
// 0700 as the XDG rules ask; folders that exist are left as they are.
[[nodiscard]] Failure makeFolders(const std::filesystem::path& folder);

enum class Move { Done, NameTaken, Failed };

// Moves `from` to `to` only where `to` is no name yet, never replacing a file
// that has it: by a rename that refuses to replace, else (a file system
// without it) by a hard link, else (one without hard links either) by a
// rename after a look at the name, which is safe only where the caller's lock
// keeps others from taking the name meanwhile. Sets `failure` when it fails.
[[nodiscard]] Move moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                                        Failure& failure);

// Where a write to `file` lands: a symbolic link followed to its final
// target, which may not exist yet. Relative links count from the link's own
// folder. A plain file is its own target.
[[nodiscard]] Failure finalTarget(const std::filesystem::path& file, std::filesystem::path& target);

// The text goes to `file`.new beside it, is flushed to the disk and then
// takes the file's name; the folder is flushed after. A `file` that is a
// symbolic link (into a synced folder, say) stays one: the text goes beside
// the link's final target and replaces that. The caller holds the folder's
// lock (lockFile), which keeps other writers out of the `.new` file.
FileOutcome replaceFile(const std::filesystem::path& file, const std::string& text);

enum class FileState { Missing, Read, Unreadable };

struct FileContents {
    FileState state = FileState::Unreadable;
    std::string text;  // at most one byte more than maxBytes: more says "too long"
    Failure failure;
};

// Reads a regular file up to one byte past maxBytes. Anything else (a FIFO,
// a device, a folder) is Unreadable, found so without waiting on it.
FileContents readBounded(const std::filesystem::path& file, std::size_t maxBytes);

// Moves a bad file aside as `file`.bad-<date>-<time>-<n>, under a name that no
// other file has, so nothing kept earlier is lost; a link's target is moved
// beside itself and the link stays. Sets `movedTo`. The caller holds the
// folder's lock, which keeps a name found free that way on a file system
// without hard links.
FileOutcome moveAside(const std::filesystem::path& file, std::filesystem::path& movedTo);

// Called while another program holds a lock: waits a little and says whether
// to try again. Without one, lockFile waits for as long as it takes.
using LockWait = std::function<bool()>;

struct [[nodiscard]] Locking {
    enum State { Held, GaveUp, Failed } state = Failed;
    Failure failure;  // why not held
};

// Takes an exclusive lock on `lockPath` (made when missing, and refused when
// it is no regular file), held while `lock` stays open. A lock file of its
// own, because the files it guards are replaced by others with every write.
Locking lockFile(const std::filesystem::path& lockPath, FileDescriptor& lock, const LockWait& wait = {});

// The local time now in strftime's `format`; empty when it cannot be told.
std::string localTimeText(const char* format);

// For tests: what flushes a folder to the disk after a file in it got its
// name (fsync on the folder's descriptor), so that a test can make it fail as
// a failing disk does; nullptr gives fsync back.
using FolderFlush = int (*)(int fd);
void flushFoldersWith(FolderFlush flush);
