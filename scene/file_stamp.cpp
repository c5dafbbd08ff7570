/*
 * Fills the caller's stamp from stat, which follows symbolic links; when stat fails, the stamp is
 * left as it was.
 */
#include "scene/file_stamp.h"

#include <sys/stat.h>

bool readFileStamp(const char* path, FileStamp& stamp)
{
    struct stat info {};
    if (stat(path, &info) != 0) {
        return false;
    }
    stamp.size = static_cast<long long>(info.st_size);
    stamp.modifiedSeconds = static_cast<long long>(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<long long>(info.st_mtim.tv_nsec);
    return true;
}
