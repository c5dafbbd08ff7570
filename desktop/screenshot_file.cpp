#include "desktop/screenshot_file.h"

#include "storage/player_folders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// Enough for a burst of shots within one second; beyond it something is wrong.
constexpr int maxShotsPerSecond = 1000;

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
    const std::optional<std::filesystem::path> folder = playerFolder(PlayerFolder::Pictures);
    return folder ? folder->string() : std::string();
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
    for (int count = 1; count <= maxShotsPerSecond; ++count) {
        path = count == 1 ? stem + ".png" : stem + "_" + std::to_string(count) + ".png";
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
