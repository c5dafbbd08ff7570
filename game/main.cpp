/*
 * Plugs the additions in first, then runs the program and returns its result.
 */
#include "app/entry.h"
#include "game/additions.h"

int main(int argc, char** argv)
{
    installAdditions();
    return runProgram(argc, argv);
}
