#pragma once
// Symbol visibility of the component set. The libraries are built with hidden
// visibility; every class and function that callers (programs, the layers
// above, tests) use is marked XQZ_EXPORT. Internals stay unmarked and are
// invisible outside their library.

#if defined(__GNUC__) || defined(__clang__)
#define XQZ_EXPORT __attribute__((visibility("default")))
#else
#define XQZ_EXPORT
#endif
