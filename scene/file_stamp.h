#pragma once
// Size and modification time of a file: what the asset caches compare to
// notice that a file changed on disk since they read it.

struct FileStamp {
    long long size = 0;
    long long modifiedSeconds = 0;
    long long modifiedNanoseconds = 0;

    bool operator==(const FileStamp& other) const
    {
        return size == other.size && modifiedSeconds == other.modifiedSeconds &&
               modifiedNanoseconds == other.modifiedNanoseconds;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// False when the file cannot be looked at (missing, no permission).
bool readFileStamp(const char* path, FileStamp& stamp);
