#include "support/file_writes.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

FileWrites::FileWrites(const std::filesystem::path& folder, std::string fileName) : name(std::move(fileName))
{
    fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // A rename onto the name ends a replacement; closing after writing ends a
    // write in place. Openings are watched only to come between two such
    // reports: the kernel merges a report into an unread one just like it, so
    // two writes in place in a row would otherwise count once.
    if (fd < 0 || ::inotify_add_watch(fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE | IN_OPEN) < 0) {
        const std::string reason = std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
        }
        throw std::runtime_error("cannot watch " + folder.string() + ": " + reason);
    }
}

FileWrites::~FileWrites() { ::close(fd); }

int FileWrites::count()
{
    readReports();
    return writes;
}

void FileWrites::readReports()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(fd, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) {
            continue;
        }
        if (length < 0 && errno != EAGAIN) {
            throw std::runtime_error(std::string("cannot read the folder's reports: ") + std::strerror(errno));
        }
        if (length <= 0) {
            return;  // none waiting
        }
        for (ssize_t at = 0; at < length;) {
            const auto* report = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((report->mask & IN_Q_OVERFLOW) != 0) {
                throw std::runtime_error("the folder's reports overflowed: writes went uncounted");
            }
            if ((report->mask & (IN_MOVED_TO | IN_CLOSE_WRITE)) != 0 && report->len > 0 && name == report->name) {
                ++writes;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + report->len);
        }
    }
}
