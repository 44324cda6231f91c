#pragma once
// Tests that check the program's files or frames against an outside reader (python3, edid-decode, a
// compiler) start that reader as a process, and a test on a desktop of another size starts itself
// again (screen_child.h).  Under ThreadSanitizer they cannot: its runtime (clang
// 14) fails one of its own checks in the process QProcess starts.  There such a test skips itself,
// or the part that needs the reader; every other build runs it whole.
#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELTARO_THREAD_SANITIZER
#endif
#endif
#if defined(__SANITIZE_THREAD__) && !defined(VELTARO_THREAD_SANITIZER)
#define VELTARO_THREAD_SANITIZER
#endif

#ifdef VELTARO_THREAD_SANITIZER
inline constexpr bool kProcessesCanStart = false;
#else
inline constexpr bool kProcessesCanStart = true;
#endif

#define SKIP_WHERE_NO_PROCESS_CAN_START()                                                                    \
    if (!kProcessesCanStart)                                                                                 \
    GTEST_SKIP() << "no process can be started under ThreadSanitizer"
