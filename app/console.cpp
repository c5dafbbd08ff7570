/*
 * Prompts on a terminal and blocks until Enter or end of input.
 */
#include "app/console.h"

#include <cstdio>
#include <unistd.h>

void consolePause()
{
    if (!isatty(STDIN_FILENO)) {
        return;
    }
    std::printf("Press Enter to continue . . .");
    // The prompt ends without a newline, so buffered output could hold it back.
    std::fflush(stdout);
    int c = 0;
    while ((c = std::getchar()) != '\n' && c != EOF) {
    }
}
