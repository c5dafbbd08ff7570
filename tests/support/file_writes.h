#pragma once
// Counts how often one file of a folder is written, as the kernel reports it
// (inotify): a file replaced by a rename counts once, and so does one rewritten
// in place, even when the new contents equal the old.

#include <filesystem>
#include <string>

class FileWrites {
public:
    // Watches `folder`, which must exist, for writes of its file `name`.
    FileWrites(const std::filesystem::path& folder, std::string name);
    ~FileWrites();
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    // The writes finished since the watch began. Throws when the kernel's
    // queue overflowed, because then writes went uncounted.
    int count();

private:
    void readReports();

    int fd = -1;
    std::string name;
    int writes = 0;
};
