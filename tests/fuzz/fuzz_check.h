#pragma once
// What every fuzz target does where a property fails: says which, and aborts,
// so that libFuzzer keeps the input that did it.

#include <cstdio>
#include <cstdlib>

inline void require(bool holds, const char* target, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "%s: %s\n", target, what);
        std::abort();
    }
}
