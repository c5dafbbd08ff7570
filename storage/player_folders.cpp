/*
 * Turns a kind of folder and a few environment values into a path, without creating or checking
 * the folder itself. Only playerFolder reads the environment; it hands the raw values to
 * playerFolderFor, which tries the kind's own variable, then for pictures the desktop's
 * user-dirs.dirs, then a fixed path under HOME. picturesFolderNamedIn cuts the text of
 * user-dirs.dirs into lines, and picturesFolderOnLine judges each one. No result is kept, so a
 * changed environment shows at the next call.
 */
#include "storage/player_folders.h"

#include "storage/whole_file.h"

#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

namespace {

// gameFolder is joined to whichever base wins, a pictures folder named in user-dirs.dirs included.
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

// Takes the null that getenv gives for an unset variable; an empty value fails too, as its first
// character is the ending NUL.
bool isAbsolute(const char* value) { return value != nullptr && value[0] == '/'; }

// No desktop writes a user-dirs.dirs of this size; a larger one is not read.
constexpr std::size_t maxUserDirsBytes = 64 * 1024;

std::optional<fs::path> desktopPicturesFolder(const char* configHome, const fs::path& home)
{
    const fs::path configBase = isAbsolute(configHome) ? fs::path(configHome) : home / ".config";
    const FileContents contents = readBounded(configBase / "user-dirs.dirs", maxUserDirsBytes);
    // readBounded reports Read for a file it stopped reading at the bound, so the size is tested
    // too: a text cut short could lack the later line that should win.
    if (contents.state != FileState::Read || contents.text.size() > maxUserDirsBytes) {
        return std::nullopt;
    }
    return picturesFolderNamedIn(contents.text, home);
}

// GLib's reading of one line: the value of XDG_PICTURES_DIR when the line sets it.
std::optional<fs::path> picturesFolderOnLine(const std::string& line, const fs::path& home)
{
    const auto skipBlanks = [&](std::size_t at) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        return at;
    };
    static const std::string name = "XDG_PICTURES_DIR";
    std::size_t at = skipBlanks(0);
    if (line.compare(at, name.size(), name) != 0) {
        return std::nullopt;
    }
    at = skipBlanks(at + name.size());
    // Also turns away a longer name that begins the same: XDG_PICTURES_DIR2 stops here at the 2.
    if (at >= line.size() || line[at] != '=') {
        return std::nullopt;
    }
    at = skipBlanks(at + 1);
    if (at >= line.size() || line[at] != '"') {
        return std::nullopt;
    }
    ++at;
    bool underHome = false;
    if (line.compare(at, 5, "$HOME") == 0) {
        at += 5;
        // $HOME must end here, so "$HOMEwork" is refused.
        if (at >= line.size() || (line[at] != '/' && line[at] != '"')) {
            return std::nullopt;
        }
        underHome = true;
    } else if (at >= line.size() || line[at] != '/') {
        return std::nullopt;
    }
    const std::size_t lastQuote = line.rfind('"');
    // With no closing quote, rfind finds the opening one, which lies before `at`.
    if (lastQuote == std::string::npos || lastQuote < at) {
        return std::nullopt;
    }
    std::string value = line.substr(at, lastQuote - at);
    // Trailing slashes go, but an absolute path keeps its first one.
    const std::size_t keep = underHome ? 0 : 1;
    while (value.size() > keep && value.back() == '/') {
        value.pop_back();
    }
    if (!underHome) {
        return fs::path(value);
    }
    // As g_build_filename joins them: one separator between home and the rest.
    const std::size_t rest = value.find_first_not_of('/');
    // Joining an absolute path would replace home, so leading slashes go first: "$HOME//Art/" is
    // trimmed to //Art, rest is 2 and the result is home/Art. "$HOME/" leaves nothing and gives
    // home itself.
    return rest == std::string::npos ? home : home / value.substr(rest);
}

}  // namespace

const char* folderVariable(PlayerFolder kind) { return ruleFor(kind).variable; }

std::optional<fs::path> picturesFolderNamedIn(const std::string& userDirsText, const fs::path& home)
{
    const std::string text = userDirsText.substr(0, userDirsText.find('\0'));
    std::optional<fs::path> folder;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // A line that names no folder leaves the earlier choice standing, so a malformed later
        // line does not undo a good one.
        if (std::optional<fs::path> named = picturesFolderOnLine(text.substr(start, end - start), home)) {
            folder = std::move(named);
        }
        start = end + 1;
    }
    return folder;
}

std::optional<fs::path> playerFolderFor(PlayerFolder kind, const char* variable, const char* home,
                                        const char* configHome)
{
    const FolderRule rule = ruleFor(kind);
    if (isAbsolute(variable)) {
        return fs::path(variable) / rule.gameFolder;
    }
    // Comes before the pictures lookup, which builds a path from home and so must not get a null.
    if (!isAbsolute(home)) {
        return std::nullopt;
    }
    if (kind == PlayerFolder::Pictures) {
        if (std::optional<fs::path> desktops = desktopPicturesFolder(configHome, home)) {
            return *desktops / rule.gameFolder;
        }
    }
    return fs::path(home) / rule.underHome / rule.gameFolder;
}

std::optional<fs::path> playerFolder(PlayerFolder kind)
{
    return playerFolderFor(kind, std::getenv(folderVariable(kind)), std::getenv("HOME"),
                           std::getenv(folderVariable(PlayerFolder::Config)));
}
