#pragma once
// A check that stops the fuzzer with a message when a property fails; the
// fuzzer then keeps the input that broke it. Where the targets' code is
// replayed by the test suite (FUZZ_CHECK_THROWS), a failed check throws
// TFuzzCheckFailure instead, which the test reports.

#include <cstdio>
#include <cstdlib>
#include <string>

struct TFuzzCheckFailure
{
    std::string Message;
};

#ifdef FUZZ_CHECK_THROWS
#define FUZZ_CHECK_FAIL(buffer) throw TFuzzCheckFailure{buffer}
#else
#define FUZZ_CHECK_FAIL(buffer)                                                                    \
    do {                                                                                           \
        std::fputs(buffer, stderr);                                                                \
        std::fputc('\n', stderr);                                                                  \
        std::abort();                                                                              \
    } while (0)
#endif

#define FUZZ_CHECK(cond, ...)                                                                      \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            char fuzzCheckBuffer[512];                                                             \
            int fuzzCheckUsed = std::snprintf(fuzzCheckBuffer, sizeof fuzzCheckBuffer,             \
                                              "%s:%d: check failed: %s: ", __FILE__, __LINE__,     \
                                              #cond);                                              \
            if (fuzzCheckUsed < 0 || fuzzCheckUsed >= int(sizeof fuzzCheckBuffer))                 \
                fuzzCheckUsed = 0;                                                                 \
            std::snprintf(fuzzCheckBuffer + fuzzCheckUsed, sizeof fuzzCheckBuffer - fuzzCheckUsed, \
                          __VA_ARGS__);                                                            \
            FUZZ_CHECK_FAIL(fuzzCheckBuffer);                                                      \
        }                                                                                          \
    } while (0)
