#pragma once
// VERIFY: an invariant check compiled into every build (Release included) that stops the program with the
// condition, the message and the place. For breaches that would otherwise be undefined behaviour; costly
// debug-only checks stay `assert`.

#include <cstdio>
#include <cstdlib>

namespace base {

[[noreturn]] inline void verifyFailed(const char* condition, const char* message, const char* file, int line,
    const char* function)
{
    std::fprintf(stderr, "VERIFY(%s) failed at %s:%d in %s: %s\n", condition, file, line, function, message);
    std::fflush(stderr);
    std::abort();
}

}  // namespace base

#define VERIFY(condition, message) \
    ((condition) ? static_cast<void>(0) : ::base::verifyFailed(#condition, message, __FILE__, __LINE__, __func__))
