// The audio libraries' own lines, held back while the sound device is
// opened: nothing shows meanwhile, the text comes out whole and in order when
// it is kept, never when it is dropped, and standard error is the same file
// as before afterwards, for the game's own lines and the libraries' alike.
#include "sound/held_standard_error.h"

#include "support/file_text.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Points standard error at a file for as long as it lives, so that the test
// can read what reached it.
class StandardErrorInFile {
public:
    StandardErrorInFile() : file(dir.path() / "stderr.txt")
    {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int target = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(target, STDERR_FILENO);
        close(target);
    }
    ~StandardErrorInFile()
    {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    StandardErrorInFile(const StandardErrorInFile&) = delete;
    StandardErrorInFile& operator=(const StandardErrorInFile&) = delete;

    std::string text() const { return readAll(file); }

private:
    TempDir dir;
    std::filesystem::path file;
    int saved = -1;
};

void writeRaw(const std::string& text)
{
    ASSERT_EQ(write(STDERR_FILENO, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST(HeldStandardError, KeptTextComesOutAfterwardsAndDroppedTextNever)
{
    const StandardErrorInFile seen;
    std::fprintf(stderr, "before\n");
    {
        HeldStandardError held;
        std::fprintf(stderr, "library line 1\n");
        writeRaw("library line 2\n");
        std::cerr << "game line" << std::endl;
        EXPECT_EQ(seen.text(), "before\n") << "held text showed while held";
    }
    {
        HeldStandardError held;
        writeRaw("no card\n");
        held.drop();
    }
    std::cerr << "after" << std::endl;
    writeRaw("after, raw\n");
    EXPECT_EQ(seen.text(), "before\nlibrary line 1\nlibrary line 2\ngame line\nafter\nafter, raw\n");
}

}  // namespace
