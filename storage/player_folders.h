#pragma once
// Where the player's own files go: the one place that decides it, by the XDG
// base directory rules. A variable that is unset, empty or not an absolute
// path counts as unset, and so does such a HOME; without either there is no
// folder, and the caller says so instead of writing somewhere unexpected.

#include <filesystem>
#include <optional>
#include <string>

enum class PlayerFolder {
    Data,      // $XDG_DATA_HOME/marrowgate, else ~/.local/share/marrowgate: the best scores
    Config,    // $XDG_CONFIG_HOME/marrowgate, else ~/.config/marrowgate: the kept settings
    Cache,     // $XDG_CACHE_HOME/marrowgate, else ~/.cache/marrowgate
    Pictures,  // the desktop's pictures folder (see below)/Marrowgate: screenshots
};

// The variable that names the folder's base, as the player's environment gives it.
const char* folderVariable(PlayerFolder kind);

// The folder for these values of the kind's variable and of HOME. The
// pictures folder is $XDG_PICTURES_DIR where that is set, else the one that
// user-dirs.dirs in the config folder ($XDG_CONFIG_HOME, else ~/.config)
// names, as the desktop itself reads it, else ~/Pictures.
std::optional<std::filesystem::path> playerFolderFor(PlayerFolder kind, const char* variable, const char* home,
                                                     const char* configHome = nullptr);
// The same for this process's environment.
std::optional<std::filesystem::path> playerFolder(PlayerFolder kind);

// The pictures folder that the text of a user-dirs.dirs file names, read
// exactly as GLib reads it (g_get_user_special_dir): a line
// XDG_PICTURES_DIR="$HOME/..." or XDG_PICTURES_DIR="/...", blanks allowed
// before the name and around "=", the value up to the line's last double
// quote, no escapes undone, trailing slashes dropped, and a later line over
// an earlier one. The text ends at a NUL byte, as a C string does. Nothing
// when no line names one.
std::optional<std::filesystem::path> picturesFolderNamedIn(const std::string& userDirsText,
                                                           const std::filesystem::path& home);
