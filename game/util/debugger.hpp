#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/math/color.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/text/format_arg.hpp"

namespace game {

/// The game's logging facade. Its logging operations deliberately write nothing: the texts
/// that game code passes stay part of the call but never reach a log, a screen or a file.
/// Diagnostic lines that must be kept go to the engine log (engine/core/log.hpp) instead.
///
/// Its on-screen operations pass lines to the scene's on-screen console (DebugUIConsole, which
/// plugs itself in as the sink when it is linked into the program); its break and drawing
/// operations belong to an editor, which the game never runs in, so they have no effect.
class Debugger {
public:
    /// Receives one console line: `format` and its arguments (none: the line is `format` as is).
    using UiSink = void (*)(std::string_view format, std::span<const engine::FormatArg> args);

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

    /// One console line showing `message` (any formattable value) as text: Log("{0}", message).
    template <class T>
    static void LogUI(const T& message) {
        const std::array<engine::FormatArg, 1> args{engine::FormatArg(message)};
        SendUi("{0}", args);
    }
    /// One console line: `format` with its arguments, composite formatting in the current culture.
    template <class A0, class... A>
    static void LogUI(std::string_view format, const A0& first, const A&... rest) {
        const std::array<engine::FormatArg, 1 + sizeof...(A)> args{engine::FormatArg(first), engine::FormatArg(rest)...};
        SendUi(format, args);
    }
    /// Installs the console sink (nullptr: console lines go nowhere).
    static void SetUiSink(UiSink sink) noexcept { uiSink_ = sink; }

    /// Would pause in an editor; no effect in the game.
    static void Break() {}
    /// Would pause in an editor; `message` is discarded.
    static void Break(std::string_view message) { (void)message; }
    /// Would pause in an editor; the message is discarded.
    template <class... A>
    static void Break(std::string_view format, const A&... args) {
        Discard(format, args...);
    }

    /// The editor-drawing colour used by later drawing calls (white at start).
    static inline engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};

    /// Editor-only line from `from` to `to`, world metres.
    static void DrawLine(engine::Vector3 from, engine::Vector3 to) { (void)from; (void)to; }
    /// Sets the colour, then DrawLine.
    static void DrawLine(engine::Color c, engine::Vector3 from, engine::Vector3 to) {
        color = c;
        DrawLine(from, to);
    }
    /// Editor-only wire sphere, world metres.
    static void DrawWireSphere(engine::Vector3 center, float radius) { (void)center; (void)radius; }
    /// Sets the colour, then DrawWireSphere.
    static void DrawWireSphere(engine::Color c, engine::Vector3 center, float radius) {
        color = c;
        DrawWireSphere(center, radius);
    }
    /// Editor-only solid sphere, world metres.
    static void DrawSphere(engine::Vector3 center, float radius) { (void)center; (void)radius; }
    /// Sets the colour, then DrawSphere.
    static void DrawSphere(engine::Color c, engine::Vector3 center, float radius) {
        color = c;
        DrawSphere(center, radius);
    }
    /// Editor-only wire box of `size` metres turned by `rotation`.
    static void DrawWireCube(engine::Vector3 center, engine::Vector3 size, engine::Quaternion rotation) {
        (void)center; (void)size; (void)rotation;
    }
    /// Sets the colour, then DrawWireCube.
    static void DrawWireCube(engine::Color c, engine::Vector3 center, engine::Vector3 size,
                             engine::Quaternion rotation) {
        color = c;
        DrawWireCube(center, size, rotation);
    }
    /// Editor-only horizontal circle, world metres.
    static void DrawCircle(engine::Vector3 center, float radius) { (void)center; (void)radius; }
    /// Editor-only circle around `normal`, world metres.
    static void DrawCircle(engine::Vector3 center, engine::Vector3 normal, float radius) {
        (void)center; (void)normal; (void)radius;
    }
    /// Sets the colour, then DrawCircle.
    static void DrawCircle(engine::Color c, engine::Vector3 center, float radius) {
        color = c;
        DrawCircle(center, radius);
    }
    /// Sets the colour, then DrawCircle around `normal`.
    static void DrawCircle(engine::Color c, engine::Vector3 center, engine::Vector3 normal, float radius) {
        color = c;
        DrawCircle(center, normal, radius);
    }
    /// Editor-only text label at a world position.
    static void DrawLabel(engine::Vector3 position, std::string_view text) { (void)position; (void)text; }
    /// Sets the colour, then DrawLabel.
    static void DrawLabel(engine::Color c, engine::Vector3 position, std::string_view text) {
        color = c;
        DrawLabel(position, text);
    }
    /// Editor-only arrow cap of `size` metres pointing along `rotation`.
    static void DrawArrowCap(engine::Vector3 position, engine::Quaternion rotation, float size) {
        (void)position; (void)rotation; (void)size;
    }
    /// Sets the colour, then DrawArrowCap.
    static void DrawArrowCap(engine::Color c, engine::Vector3 position, engine::Quaternion rotation, float size) {
        color = c;
        DrawArrowCap(position, rotation, size);
    }
    /// Editor-only arc around `normal` starting along `from`, `angle` degrees, world metres.
    static void DrawWireArc(engine::Vector3 center, engine::Vector3 normal, engine::Vector3 from, float angle,
                            float radius) {
        (void)center; (void)normal; (void)from; (void)angle; (void)radius;
    }
    /// Sets the colour, then DrawWireArc.
    static void DrawWireArc(engine::Color c, engine::Vector3 center, engine::Vector3 normal, engine::Vector3 from,
                            float angle, float radius) {
        color = c;
        DrawWireArc(center, normal, from, angle, radius);
    }

private:
    template <class... A>
    static void Discard(std::string_view, const A&...) {}

    static void SendUi(std::string_view format, std::span<const engine::FormatArg> args) {
        if (UiSink sink = uiSink_) {
            sink(format, args);
        }
    }

    static inline UiSink uiSink_ = nullptr;
};

}  // namespace game
