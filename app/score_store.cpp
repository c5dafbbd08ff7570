#include "app/score_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// An open file that is closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor = -1) : fd(descriptor) {}
    ~FileDescriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd(other.fd) { other.fd = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(fd, other.fd);
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd; }
    bool isOpen() const { return fd >= 0; }
    // Closes now, where a late write error of the file system still shows.
    bool close()
    {
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }

private:
    int fd;
};

std::string errnoText(int error) { return std::generic_category().message(error); }

// Empty when it worked, else why not.
using Failure = std::string;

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

// The new table goes to a file beside the old one and is on the disk before it
// takes the old one's name, so that a crash at any moment leaves one or the other.
// The lock keeps other writers of the same folder out of the temporary file.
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

enum class FileState { Missing, Read, Unreadable };

struct FileContents {
    FileState state = FileState::Unreadable;
    std::string text;  // at most one byte more than a table may have
    Failure failure;
};

FileContents readBounded(const fs::path& file)
{
    FileContents contents;
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen()) {
        contents.state = errno == ENOENT ? FileState::Missing : FileState::Unreadable;
        contents.failure = errnoText(errno);
        return contents;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        contents.failure = "not a regular file";
        return contents;
    }
    char buffer[4096];
    while (contents.text.size() <= maxScoreFileBytes) {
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

std::string localStamp(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    return std::strftime(text, sizeof text, format, &local) > 0 ? std::string(text) : std::string();
}

// Moves a file that is no table aside under a name no other file has: a link
// never replaces an existing name, so nothing kept earlier is lost.
Failure moveAside(const fs::path& file, fs::path& movedTo)
{
    const std::string stem = file.string() + ".bad-" + localStamp("%Y%m%d-%H%M%S") + "-";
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

// Held for the whole read, merge and write. A lock file of its own, because
// the table itself is replaced by another file with every write.
Failure lockFolder(const fs::path& folder, FileDescriptor& lock)
{
    lock = FileDescriptor(::open((folder / "scores.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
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

}  // namespace

std::optional<fs::path> scoreFolderFor(const char* xdgDataHome, const char* home)
{
    // The base directory rules ignore a relative value as if it were unset.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return fs::path(xdgDataHome) / "marrowgate";
    }
    if (home != nullptr && home[0] == '/') {
        return fs::path(home) / ".local" / "share" / "marrowgate";
    }
    return std::nullopt;
}

fs::path scoreFileFromEnvironment()
{
    const std::optional<fs::path> folder = scoreFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    return folder ? *folder / "scores.txt" : fs::path();
}

std::string localDateTimeNow() { return localStamp("%Y-%m-%d %H:%M:%S"); }

ScoreStore::ScoreStore(std::ostream& errorStream) : errors(errorStream) {}

void ScoreStore::reportOnce(bool& reported, const std::string& line)
{
    if (!reported) {
        errors << line << std::endl;
        reported = true;
    }
}

EnteredRun ScoreStore::enter(const fs::path& file, const ScoreRun& run)
{
    EnteredRun result;
    const auto fail = [&](const std::string& reason) {
        reportOnce(failureReported, "Scores: cannot keep the table in " + file.string() + ": " + reason);
        return result;
    };
    if (file.empty()) {
        reportOnce(failureReported, "Scores: no folder for the score table: neither XDG_DATA_HOME nor HOME is set");
        return result;
    }
    const fs::path folder = file.parent_path();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return fail("cannot create " + folder.string() + ": " + error.message());
    }
    FileDescriptor lock;
    if (const Failure failure = lockFolder(folder, lock); !failure.empty()) {
        return fail("cannot lock it: " + failure);
    }

    const FileContents contents = readBounded(file);
    if (contents.state == FileState::Unreadable) {
        return fail(contents.failure);
    }
    ScoreTable table;
    if (contents.state == FileState::Read) {
        ParsedScores parsed = parseScores(contents.text);
        if (parsed.status == ScoreFileStatus::Newer) {
            reportOnce(newerReported, "Scores: " + file.string() +
                                          " is from a newer version of the game; left as it is, no score is kept");
            return result;
        }
        if (parsed.status == ScoreFileStatus::Corrupt) {
            fs::path movedTo;
            if (const Failure failure = moveAside(file, movedTo); !failure.empty()) {
                return fail("it is no score table and cannot be moved aside: " + failure);
            }
            errors << "Scores: " << file.string() << " is no score table; moved aside to " << movedTo.string()
                   << ", a new table begins" << std::endl;
        } else {
            table = std::move(parsed.table);
        }
    }

    result.tableRead = true;
    if (!table.empty()) {
        result.bestBefore = table.front().score;
    }
    // Equal scores keep the earlier run ahead, so only a higher score leads.
    result.newBest = enterRun(table, run) == 0;
    if (const Failure failure = replaceFile(file, formatScores(table)); !failure.empty()) {
        return fail(failure);
    }
    result.saved = true;
    return result;
}
