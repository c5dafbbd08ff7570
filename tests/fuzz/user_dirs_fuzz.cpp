// The desktop's user-dirs.dirs, which the game reads for the pictures folder.
// Whatever the bytes, a folder it names is absolute and holds no NUL, so that
// a screenshot can never land relative to wherever the game was started.
#include "storage/player_folders.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "user-dirs.dirs: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto folder = picturesFolderNamedIn(text, "/home/player");
    if (folder) {
        require(folder->is_absolute(), "a folder that is not absolute");
        require(folder->native().find('\0') == std::string::npos, "a folder with a NUL byte in its name");
    }
    return 0;
}
