#pragma once
// A property of a fuzz target that does not hold: says which and aborts, so that libFuzzer keeps
// the input and the replay test fails.
#include <cstdio>
#include <cstdlib>

#define DV_FUZZ_CHECK(condition, what)                                                               \
    do {                                                                                             \
        if (!(condition)) {                                                                          \
            std::fprintf(stderr, "property does not hold: %s (%s:%d)\n", what, __FILE__, __LINE__); \
            std::abort();                                                                            \
        }                                                                                            \
    } while (0)
