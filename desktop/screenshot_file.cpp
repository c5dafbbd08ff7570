#include "desktop/screenshot_file.h"

#include "storage/player_folders.h"
#include "storage/whole_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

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

// stem.png, stem_2.png, ...
std::string numbered(const std::string& stem, int count)
{
    return count == 1 ? stem + ".png" : stem + "_" + std::to_string(count) + ".png";
}

// The hidden name beside `name`, which a file manager leaves out of view.
std::string hidden(const std::string& name)
{
    const fs::path path(name);
    return (path.parent_path() / ("." + path.filename().string() + ".part")).string();
}

}  // namespace

std::string screenshotFolder()
{
    const std::optional<fs::path> folder = playerFolder(PlayerFolder::Pictures);
    return folder ? folder->string() : std::string();
}

std::string screenshotStem(const std::string& folder, std::time_t when)
{
    return (fs::path(folder) / ("Marrowgate_" + stampOf(when))).string();
}

int createPartFile(const std::string& folder, const std::string& stem, std::string& path, std::string& reason)
{
    if (folder.empty()) {
        reason = "neither XDG_PICTURES_DIR nor HOME is set";
        return -1;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        reason = error.message();
        return -1;
    }
    for (int count = 1; count <= maxShotsPerSecond; ++count) {
        path = hidden(numbered(stem, count));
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

std::string nameWholeShot(const std::string& partPath, const std::string& stem, std::string& path)
{
    for (int count = 1; count <= maxShotsPerSecond; ++count) {
        path = numbered(stem, count);
        // Where the file system can only rename after a look at the name,
        // the name was at least free a moment before.
        Failure failure;
        switch (moveWithoutReplacing(partPath, path, failure)) {
        case Move::Done:
            return {};
        case Move::Failed:
            return failure;
        case Move::NameTaken:
            break;
        }
    }
    return "too many shots in one second";
}
