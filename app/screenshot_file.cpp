/*
 * Picks the screenshot folder from the environment and creates a new, empty file in it, named
 * after the local time. On success the caller gets an open descriptor, which is its own to write
 * to and close; on failure it gets -1 and a reason. An empty string from screenshotFolder() means
 * no folder was found, and createScreenshotFile() turns that into an error of its own.
 */
#include "app/screenshot_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* folderName = "Marrowgate";
// Enough for a burst of shots within one second; beyond it something is wrong.
constexpr int maxShotsPerSecond = 1000;

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string stampOf(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    return stamp;
}

}  // namespace

std::string screenshotFolder()
{
    // The XDG rules ignore a relative path.
    const std::string pictures = environment("XDG_PICTURES_DIR");
    if (!pictures.empty() && pictures.front() == '/') {
        return (std::filesystem::path(pictures) / folderName).string();
    }
    const std::string home = environment("HOME");
    if (home.empty()) {
        return "";
    }
    return (std::filesystem::path(home) / "Pictures" / folderName).string();
}

int createScreenshotFile(const std::string& folder, std::time_t when, std::string& path, std::string& reason)
{
    if (folder.empty()) {
        reason = "neither XDG_PICTURES_DIR nor HOME is set";
        return -1;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        reason = error.message();
        return -1;
    }
    const std::string stem = (std::filesystem::path(folder) / ("Marrowgate_" + stampOf(when))).string();
    // The first shot of a second goes without a number: a stem S gives S.png, then S_2.png, up to
    // S_1000.png.
    for (int count = 1; count <= maxShotsPerSecond; ++count) {
        path = count == 1 ? stem + ".png" : stem + "_" + std::to_string(count) + ".png";
        // O_EXCL makes the check for a taken name and the creation one step, so an existing
        // picture is never overwritten, even if another process tries the same name.
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file >= 0) {
            return file;
        }
        if (errno != EEXIST) {
            reason = std::strerror(errno);
            return -1;
        }
    }
    reason = "too many shots in one second";
    return -1;
}
