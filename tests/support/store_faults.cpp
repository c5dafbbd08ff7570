/*
 * Makes folder flushes fail with a chosen errno until the object is destroyed.
 */
#include "support/store_faults.h"

#include "storage/whole_file.h"

#include <atomic>

namespace {

// Lives outside the class because failingFlush, a plain function, has no object to read it from.
std::atomic<int> flushError{EIO};

int failingFlush(int)
{
    errno = flushError.load();
    return -1;
}

}  // namespace

FailingFolderFlush::FailingFolderFlush(int error)
{
    flushError = error;
    flushFoldersWith(failingFlush);
}

FailingFolderFlush::~FailingFolderFlush() { flushFoldersWith(nullptr); }
