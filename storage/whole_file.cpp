#include "storage/whole_file.h"

#include "storage/wall_clock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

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

Failure syncFolder(const fs::path& folder)
{
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen()) {
        return errnoText(errno);
    }
    return ::fsync(fd.get()) == 0 ? Failure{} : errnoText(errno);
}

}  // namespace

Failure replaceFile(const fs::path& file, const std::string& text)
{
    const fs::path temporary = file.string() + ".new";
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.isOpen()) {
        return errnoText(errno);
    }
    Failure failure = writeAll(fd.get(), text);
    if (failure.empty() && ::fsync(fd.get()) != 0) {
        failure = errnoText(errno);
    }
    if (!fd.close() && failure.empty()) {
        failure = errnoText(errno);
    }
    if (failure.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) {
        failure = errnoText(errno);
    }
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        return failure;
    }
    return syncFolder(file.parent_path());
}

FileContents readBounded(const fs::path& file, std::size_t maxBytes)
{
    FileContents contents;
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen()) {
        // A file whose folder is no folder is not there either.
        contents.state = errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Unreadable;
        contents.failure = errnoText(errno);
        return contents;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        contents.failure = "not a regular file";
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

// A link never replaces an existing name.
Failure moveAside(const fs::path& file, fs::path& movedTo)
{
    const std::string stem = file.string() + ".bad-" + localTimeText("%Y%m%d-%H%M%S") + "-";
    for (int n = 1; n <= 1000; ++n) {
        const fs::path candidate = stem + std::to_string(n);
        if (::link(file.c_str(), candidate.c_str()) == 0) {
            movedTo = candidate;
            if (::unlink(file.c_str()) != 0) {
                return errnoText(errno);
            }
            return syncFolder(file.parent_path());
        }
        if (errno != EEXIST) {
            return errnoText(errno);
        }
    }
    return "no free name to move it aside";
}

Failure lockFile(const fs::path& lockPath, FileDescriptor& lock)
{
    lock = FileDescriptor(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!lock.isOpen()) {
        return errnoText(errno);
    }
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return errnoText(errno);
        }
    }
    return {};
}
