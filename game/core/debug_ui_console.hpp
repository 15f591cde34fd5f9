#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/text/format_arg.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "game/core/component_singleton.hpp"

namespace game {

/// An on-screen console for a few lines per frame: each frame its text element shows the lines
/// logged since the previous frame, so a line shows for exactly one frame (code that wants a
/// steady reading logs it every frame).
///
/// The backquote key, or both gamepad sticks pressed in together, opens and closes it; while
/// closed it still drains its lines but shows nothing. Debugger::LogUI reaches it. Main thread.
class DebugUIConsole final : public ComponentSingleton<DebugUIConsole> {
public:
    /// The text element on the same object (found on Awake when not set).
    engine::Ref<engine::Text> text;
    /// The lines logged since the last frame, each ended by a line feed.
    std::string sb;
    /// Optional backdrop, shown only while the console is open.
    engine::Ref<engine::Graphic> background;
    /// Whether the lines are shown; the scene sets the start value.
    bool opened = false;

    /// Appends one line to the scene's console: `format` with `args` in the current culture, or
    /// `format` unchanged without arguments. Without a console in the scene nothing happens
    /// (the look-up reports the missing component in the engine log).
    template <class... A>
    static void Log(std::string_view format, const A&... args) {
        const std::array<engine::FormatArg, sizeof...(A)> erased{engine::FormatArg(args)...};
        LogArgs(format, erased);
    }
    /// Log with erased arguments (the Debugger's sink).
    static void LogArgs(std::string_view format, std::span<const engine::FormatArg> args);
    /// True in a frame where the open/close input went down.
    [[nodiscard]] static bool TogglePressed();

    /// Opens or closes the console.
    void SetOpened(bool open);

    void Awake() override;
    void Update() override;

private:
    void ApplyOpened();
};

}  // namespace game
