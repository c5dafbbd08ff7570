/*
 * Swaps standard input for /dev/null and puts a duplicate of the old descriptor back on
 * destruction.
 */
#include "support/stdin_redirect.h"

#include <fcntl.h>
#include <unistd.h>

StdinFromDevNull::StdinFromDevNull()
{
    savedStdin = dup(STDIN_FILENO);
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, STDIN_FILENO);
    close(devNull);
}

StdinFromDevNull::~StdinFromDevNull()
{
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
}
