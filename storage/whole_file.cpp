#include "storage/whole_file.h"

#include "storage/wall_clock.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string errnoText(int error) { return std::generic_category().message(error); }

Failure writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errnoText(errno);
        }
        done += static_cast<std::size_t>(written);
    }
    return {};
}

constexpr const char* notRegular = "not a regular file";

// Opens without waiting: a FIFO with no writer or a device would block a
// plain open for ever. Anything but a regular file is refused before a byte
// is read or written; the file then reads and writes as usual.
FileDescriptor openRegular(const fs::path& file, int flags, Failure& failure, int& error)
{
    FileDescriptor fd(::open(file.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    if (!fd.isOpen()) {
        error = errno;
        failure = errnoText(error);
        return fd;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = 0;
        failure = notRegular;
        return FileDescriptor();
    }
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status == -1 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) == -1) {
        error = errno;
        failure = errnoText(error);
        return FileDescriptor();
    }
    return fd;
}

std::atomic<FolderFlush> folderFlush{nullptr};

Failure syncFolder(const fs::path& folder)
{
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen()) {
        return errnoText(errno);
    }
    const FolderFlush flush = folderFlush.load();
    return (flush ? flush(fd.get()) : ::fsync(fd.get())) == 0 ? Failure{} : errnoText(errno);
}

}  // namespace

Failure finalTarget(const fs::path& file, fs::path& target)
{
    constexpr int maxHops = 40;  // as the kernel's own limit before ELOOP
    target = file;
    for (int hop = 0; hop < maxHops; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return {};
        }
        std::error_code error;
        const fs::path next = fs::read_symlink(target, error);
        if (error) {
            return error.message();
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return errnoText(ELOOP);
}

Failure makeFolders(const fs::path& folder)
{
    std::vector<fs::path> missing;
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        struct stat info {};
        if (::stat(at.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                return errnoText(ENOTDIR);
            }
            break;
        }
        if (errno != ENOENT) {
            return errnoText(errno);
        }
        missing.push_back(at);
        if (at == at.parent_path()) {
            break;
        }
    }
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        // Another game may have made it a moment ago.
        if (::mkdir(at->c_str(), 0700) != 0 && errno != EEXIST) {
            return errnoText(errno);
        }
    }
    return {};
}

Move moveWithoutReplacing(const fs::path& from, const fs::path& to, Failure& failure)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return Move::Done;
    }
    if (errno == EEXIST) {
        return Move::NameTaken;
    }
    // A file system without the flag (FUSE, older kernels): a hard link never
    // replaces a name either.
    if (::link(from.c_str(), to.c_str()) == 0) {
        // Under both names now: the file has its new one, which is what counts.
        ::unlink(from.c_str());
        return Move::Done;
    }
    if (errno == EEXIST) {
        return Move::NameTaken;
    }
    // Neither (FAT, exFAT, some FUSE): a rename after a look at the name.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        return Move::NameTaken;
    }
    if (errno != ENOENT || ::rename(from.c_str(), to.c_str()) != 0) {
        failure = errnoText(errno);
        return Move::Failed;
    }
    return Move::Done;
}

FileOutcome replaceFile(const fs::path& file, const std::string& text)
{
    fs::path target;
    if (Failure failure = finalTarget(file, target); !failure.empty()) {
        return {false, failure};
    }
    const fs::path temporary = target.string() + ".new";
    // Whatever an earlier write left under the temporary name goes first, so
    // that the text lands in a new file of ours and nothing (a FIFO, a link)
    // stands in its way.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        return {false, errnoText(errno)};
    }
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd.isOpen()) {
        return {false, errnoText(errno)};
    }
    Failure failure = writeAll(fd.get(), text);
    if (failure.empty() && ::fsync(fd.get()) != 0) {
        failure = errnoText(errno);
    }
    if (!fd.close() && failure.empty()) {
        failure = errnoText(errno);
    }
    if (failure.empty() && ::rename(temporary.c_str(), target.c_str()) != 0) {
        failure = errnoText(errno);
    }
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        return {false, failure};
    }
    // The new file has the name now, whatever the folder's flush says.
    return {true, syncFolder(target.parent_path())};
}

FileContents readBounded(const fs::path& file, std::size_t maxBytes)
{
    FileContents contents;
    int error = 0;
    const FileDescriptor fd = openRegular(file, O_RDONLY, contents.failure, error);
    if (!fd.isOpen()) {
        // A file whose folder is no folder is not there either.
        contents.state = error == ENOENT || error == ENOTDIR ? FileState::Missing : FileState::Unreadable;
        return contents;
    }
    char buffer[4096];
    while (contents.text.size() <= maxBytes) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            contents.failure = errnoText(errno);
            return contents;
        }
        if (count == 0) {
            break;
        }
        contents.text.append(buffer, static_cast<std::size_t>(count));
    }
    contents.state = FileState::Read;
    return contents;
}

std::string localTimeText(const char* format)
{
    const std::time_t now = wallClockNow();
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    return std::strftime(text, sizeof text, format, &local) > 0 ? std::string(text) : std::string();
}

FileOutcome moveAside(const fs::path& file, fs::path& movedTo)
{
    fs::path target;
    if (Failure failure = finalTarget(file, target); !failure.empty()) {
        return {false, failure};
    }
    // Only a file is moved aside: a folder, FIFO or device where one should
    // be is the player's own, and stays where it is.
    if (struct stat info {}; ::lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return {false, notRegular};
    }
    const std::string stem = target.string() + ".bad-" + localTimeText("%Y%m%d-%H%M%S") + "-";
    for (int n = 1; n <= 1000; ++n) {
        const fs::path candidate = stem + std::to_string(n);
        Failure failure;
        switch (moveWithoutReplacing(target, candidate, failure)) {
        case Move::Done:
            movedTo = candidate;
            return {true, syncFolder(target.parent_path())};
        case Move::Failed:
            return {false, failure};
        case Move::NameTaken:
            break;
        }
    }
    return {false, "no free name to move it aside"};
}

Locking lockFile(const fs::path& lockPath, FileDescriptor& lock, const LockWait& wait)
{
    Failure failure;
    int openError = 0;
    lock = openRegular(lockPath, O_RDWR | O_CREAT, failure, openError);
    if (!lock.isOpen()) {
        return {Locking::Failed, failure};
    }
    const int how = wait ? LOCK_EX | LOCK_NB : LOCK_EX;
    while (::flock(lock.get(), how) != 0) {
        const int error = errno;
        if (error == EINTR) {
            continue;
        }
        if (error != EWOULDBLOCK) {
            lock = FileDescriptor();
            return {Locking::Failed, errnoText(error)};
        }
        if (!wait()) {
            lock = FileDescriptor();
            return {Locking::GaveUp, "another program holds its lock"};
        }
    }
    return {Locking::Held, {}};
}

void flushFoldersWith(FolderFlush flush) { folderFlush = flush; }
