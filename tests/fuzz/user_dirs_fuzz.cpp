// The desktop's user-dirs.dirs, which the game reads for the pictures folder.
// Whatever the bytes, a folder it names is absolute and holds no NUL, so that
// a screenshot can never land relative to wherever the game was started.
#include "storage/player_folders.h"

#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void check(bool holds, const char* what) { require(holds, "user-dirs.dirs", what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto folder = picturesFolderNamedIn(text, "/home/player");
    if (folder) {
        check(folder->is_absolute(), "a folder that is not absolute");
        check(folder->native().find('\0') == std::string::npos, "a folder with a NUL byte in its name");
    }
    return 0;
}
