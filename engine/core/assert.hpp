#pragma once

// SIRENLINE_ASSERT(condition, "message"): a programming-error check that stays on in Debug,
// RelWithDebInfo, test and CI builds whatever NDEBUG says; only a build configured with
// SIRENLINE_ASSERTS=OFF (the shipped Release build) compiles it out. A failed check reports
// file:line, the condition and the message to stderr and the log file, then aborts.
// Expected failures (bad data, missing files) return a status instead; they never assert.

#ifndef SIRENLINE_ASSERTS
#define SIRENLINE_ASSERTS 1
#endif

namespace engine {

/// Reports a failed SIRENLINE_ASSERT (to the log when it keeps errors, else straight to stderr),
/// flushes the log file and aborts the process.
[[noreturn]] void AssertFailed(const char* file, int line, const char* condition,
                               const char* message) noexcept;

}  // namespace engine

#if SIRENLINE_ASSERTS
#define SIRENLINE_ASSERT(condition, message)           \
    (__builtin_expect(static_cast<bool>(condition), 1) \
         ? static_cast<void>(0)                        \
         : ::engine::AssertFailed(__FILE__, __LINE__, #condition, (message)))
#else
// Unevaluated, so the condition costs nothing but still names what it uses (no unused warnings).
#define SIRENLINE_ASSERT(condition, message) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
