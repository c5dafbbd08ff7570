#pragma once
// Where the player's own files go: the one place that decides it, by the XDG
// base directory rules. A variable that is unset, empty or not an absolute
// path counts as unset, and so does such a HOME; without either there is no
// folder, and the caller says so instead of writing somewhere unexpected.

#include <filesystem>
#include <optional>

enum class PlayerFolder {
    Data,      // $XDG_DATA_HOME/marrowgate, else ~/.local/share/marrowgate: the best scores
    Config,    // $XDG_CONFIG_HOME/marrowgate, else ~/.config/marrowgate
    Cache,     // $XDG_CACHE_HOME/marrowgate, else ~/.cache/marrowgate
    Pictures,  // $XDG_PICTURES_DIR/Marrowgate, else ~/Pictures/Marrowgate: screenshots
};

// The variable that names the folder's base, as the player's environment gives it.
const char* folderVariable(PlayerFolder kind);

// The folder for these values of the kind's variable and of HOME.
std::optional<std::filesystem::path> playerFolderFor(PlayerFolder kind, const char* variable, const char* home);
// The same for this process's environment.
std::optional<std::filesystem::path> playerFolder(PlayerFolder kind);
