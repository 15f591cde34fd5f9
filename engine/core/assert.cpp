#include "engine/core/assert.hpp"

#include "engine/core/log.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

void AssertFailed(const char* file, int line, const char* condition, const char* message) noexcept {
    const std::string text = fmt::format("assertion failed at {}:{}: {} ({})", file, line, condition,
                                         message != nullptr ? message : "");
    // The log echoes errors to stderr; when it is switched off the line goes there directly.
    if (Log::Enabled(LogLevel::Error)) {
        Log::Write(LogLevel::Error, text);
        Log::Flush();
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
