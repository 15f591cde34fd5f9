#pragma once

#include <string_view>

namespace game {

/// The game's logging facade. Its logging operations deliberately write nothing: the texts
/// that game code passes stay part of the call but never reach a log, a screen or a file.
/// Diagnostic lines that must be kept go to the engine log (engine/core/log.hpp) instead.
class Debugger {
public:
    /// Always false: release behaviour everywhere.
    static constexpr bool isDebugging = false;

    /// Discards `message` and any format arguments.
    template <class... A>
    static void Log(std::string_view message, const A&... args) {
        Discard(message, args...);
    }
    /// Discards `message` and any format arguments.
    template <class... A>
    static void LogWarning(std::string_view message, const A&... args) {
        Discard(message, args...);
    }
    /// Discards `message` and any format arguments.
    template <class... A>
    static void LogError(std::string_view message, const A&... args) {
        Discard(message, args...);
    }

private:
    template <class... A>
    static void Discard(std::string_view, const A&...) {}
};

}  // namespace game
