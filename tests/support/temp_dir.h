#pragma once

#include <filesystem>
#include <string>

// A fresh directory under the system's temp folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return root; }
    // Writes `contents` to `relativePath` (creating folders) and returns the full path.
    std::string write(const std::string& relativePath, const std::string& contents) const;

private:
    std::filesystem::path root;
};
