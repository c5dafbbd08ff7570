#include "storage/player_folders.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

struct FolderRule {
    const char* variable;
    const char* underHome;  // the base where the variable is unset
    const char* gameFolder;
};

FolderRule ruleFor(PlayerFolder kind)
{
    switch (kind) {
    case PlayerFolder::Data:
        return {"XDG_DATA_HOME", ".local/share", "marrowgate"};
    case PlayerFolder::Config:
        return {"XDG_CONFIG_HOME", ".config", "marrowgate"};
    case PlayerFolder::Cache:
        return {"XDG_CACHE_HOME", ".cache", "marrowgate"};
    case PlayerFolder::Pictures:
        return {"XDG_PICTURES_DIR", "Pictures", "Marrowgate"};
    }
    return {"", "", ""};
}

bool isAbsolute(const char* value) { return value != nullptr && value[0] == '/'; }

}  // namespace

const char* folderVariable(PlayerFolder kind) { return ruleFor(kind).variable; }

std::optional<fs::path> playerFolderFor(PlayerFolder kind, const char* variable, const char* home)
{
    const FolderRule rule = ruleFor(kind);
    if (isAbsolute(variable)) {
        return fs::path(variable) / rule.gameFolder;
    }
    if (isAbsolute(home)) {
        return fs::path(home) / rule.underHome / rule.gameFolder;
    }
    return std::nullopt;
}

std::optional<fs::path> playerFolder(PlayerFolder kind)
{
    return playerFolderFor(kind, std::getenv(folderVariable(kind)), std::getenv("HOME"));
}
