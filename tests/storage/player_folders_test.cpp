// The pictures folder follows the desktop's own user-dirs.dirs, read by the
// rules GLib reads it by, so that a German desktop's shots land in ~/Bilder
// and not in a new ~/Pictures beside it. Only temporary folders are used.
#include "storage/player_folders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Works on text alone: picturesFolderNamedIn gets the file's contents and the home, so no file has
// to exist for it. A line that breaks one of the rules counts as if it were not there: when a
// quoted $HOME/Bilder is followed by an unquoted Fotos, Bilder stands.
TEST(UserDirsFile, NamesThePicturesFolderAsGlibReadsIt)
{
    const fs::path home = "/home/katze";
    const struct {
        const char* what;
        // A std::string and not a char pointer, since one row carries a NUL byte. Its first part
        // is given the length 29, 28 characters up to and with the newline plus the NUL; without
        // the length the constructor would stop before that byte.
        std::string text;
        std::optional<fs::path> folder;
    } cases[] = {
        {"the form the desktop writes", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         home / "Bilder"},
        {"an absolute folder", "XDG_PICTURES_DIR=\"/srv/fotos\"", fs::path("/srv/fotos")},
        {"blanks before the name and around =", " \tXDG_PICTURES_DIR \t= \t\"$HOME/Bilder\"", home / "Bilder"},
        {"a later line wins", "XDG_PICTURES_DIR=\"$HOME/Alt\"\nXDG_PICTURES_DIR=\"$HOME/Neu\"\n", home / "Neu"},
        {"a later line that is not read leaves the earlier",
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_PICTURES_DIR=Fotos\n", home / "Bilder"},
        {"trailing slashes go", "XDG_PICTURES_DIR=\"$HOME/Bilder///\"", home / "Bilder"},
        {"the root keeps its slash", "XDG_PICTURES_DIR=\"///\"", fs::path("/")},
        {"$HOME alone is the home", "XDG_PICTURES_DIR=\"$HOME\"", home},
        {"$HOME/ is the home too", "XDG_PICTURES_DIR=\"$HOME/\"", home},
        {"up to the last quote, escapes left as they are", "XDG_PICTURES_DIR=\"$HOME/Meine \\\"Bilder\\\"\" # x",
         home / "Meine \\\"Bilder\\\""},
        {"a carriage return after the quote is no part of it", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\r\n",
         home / "Bilder"},
        {"no quotes", "XDG_PICTURES_DIR=$HOME/Bilder", std::nullopt},
        {"no closing quote", "XDG_PICTURES_DIR=\"/srv/fotos", std::nullopt},
        {"a relative folder", "XDG_PICTURES_DIR=\"Bilder\"", std::nullopt},
        {"$HOME not followed by a slash", "XDG_PICTURES_DIR=\"$HOMEBilder\"", std::nullopt},
        {"another variable in front", "XDG_PICTURES_DIR=\"$XDG_DATA_HOME/Bilder\"", std::nullopt},
        {"a longer name", "XDG_PICTURES_DIRS=\"$HOME/Bilder\"", std::nullopt},
        {"a comment", "# XDG_PICTURES_DIR=\"$HOME/Bilder\"", std::nullopt},
        {"only other folders", "XDG_MUSIC_DIR=\"$HOME/Musik\"\n", std::nullopt},
        {"text after a NUL byte is not read", std::string("XDG_MUSIC_DIR=\"$HOME/Musik\"\n\0", 29) +
                                                   "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Paths compare element by element, so a slash left at the end of /home/katze/Bilder/
        // would fail here although both name the same folder.
        EXPECT_EQ(picturesFolderNamedIn(c.text, home), c.folder);
    }
}

// playerFolderFor takes the variables and the home as arguments, so their order of precedence is
// tested without touching the process's environment. Only the desktop's file is read from disk,
// hence the temporary folders.
TEST(PicturesFolder, TheVariableThenTheDesktopsFileThenPicturesInTheHome)
{
    const TempDir temp;
    const fs::path home = temp.path() / "home";
    const fs::path otherConfig = temp.path() / "elsewhere";
    // This file and the next name different folders, so a row's result shows which of the two was
    // read.
    temp.write("home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    temp.write("elsewhere/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/fotos\"\n");
    temp.write("bare/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    // These strings have names because the table keeps only their c_str() pointers, which would
    // dangle if taken from temporaries.
    const std::string homeText = home.string();
    const std::string otherText = otherConfig.string();
    const std::string bare = (temp.path() / "bare").string();
    const std::string nowhere = (temp.path() / "nowhere").string();
    const struct {
        const char* what;
        const char* variable;
        const char* home;
        const char* config;
        std::optional<fs::path> folder;
    } cases[] = {
        {"the desktop's file in ~/.config", nullptr, homeText.c_str(), nullptr, home / "Bilder" / "Marrowgate"},
        {"the file in XDG_CONFIG_HOME", nullptr, homeText.c_str(), otherText.c_str(),
         fs::path("/srv/fotos/Marrowgate")},
        {"a relative XDG_CONFIG_HOME counts as unset", nullptr, homeText.c_str(), "elsewhere",
         home / "Bilder" / "Marrowgate"},
        {"XDG_PICTURES_DIR set wins", "/data/shots", homeText.c_str(), nullptr, fs::path("/data/shots/Marrowgate")},
        {"a file that names no pictures folder", nullptr, bare.c_str(), nullptr,
         fs::path(bare) / "Pictures" / "Marrowgate"},
        {"no file", nullptr, nowhere.c_str(), nullptr, fs::path(nowhere) / "Pictures" / "Marrowgate"},
        {"no home", nullptr, nullptr, otherText.c_str(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a home there is no folder, even though that row's config folder holds a file
        // naming the absolute /srv/fotos. In the other rows the game's own Marrowgate folder is
        // added to whichever pictures folder was chosen.
        EXPECT_EQ(playerFolderFor(PlayerFolder::Pictures, c.variable, c.home, c.config), c.folder);
    }
    // The other folders do not read the desktop's file.
    EXPECT_EQ(playerFolderFor(PlayerFolder::Data, nullptr, homeText.c_str(), otherText.c_str()),
              home / ".local/share/marrowgate");
}

}  // namespace
