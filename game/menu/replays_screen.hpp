#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

/// The menu's replays screen: the recordings saved in the data folder's library, newest first
/// (mode, date, length, kept mark). A row chooses a replay; "Watch" asks the executable to end
/// the menu and play it (ReplayWatch::RequestFile), "Keep" keeps it from retention or gives it
/// back. Sits on an object that stays active; the screen itself is `panel`.
class ReplaysScreen : public engine::Behaviour {
public:
    /// One replay's line.
    struct Row {
        /// Chooses the replay.
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Text> mode;
        engine::Ref<engine::Text> date;
        engine::Ref<engine::Text> length;
        engine::Ref<engine::Text> kept;
    };

    /// The screen, shown by `Open`.
    engine::Ref<engine::GameObject> panel;
    /// The lines, newest replay first; a library with more replays shows the newest ones.
    std::vector<Row> rows;
    /// Shown instead of the rows when the library is empty.
    engine::Ref<engine::Text> emptyText;
    /// Names the chosen replay.
    engine::Ref<engine::Text> chosenText;
    /// Plays the chosen replay.
    engine::Ref<engine::Button> watchButton;
    /// Keeps or unkeeps the chosen replay; its caption says which.
    engine::Ref<engine::Button> keepButton;
    /// The caption of `keepButton`.
    engine::Ref<engine::Text> keepText;
    /// The plate colour of a line, and of the chosen one.
    engine::Color rowColor{0.1f, 0.13f, 0.2f, 0.92f};
    engine::Color chosenRowColor{0.22f, 0.28f, 0.42f, 1.0f};

    void OnEnable() override;
    void OnDisable() override;

    /// Shows the screen with the newest replay chosen.
    void Open();
    /// Hides the screen.
    void Close();
    /// Reads the library again and fills every line.
    void Refresh();
    /// Chooses the replay of line `index` (0 = newest).
    void Select(int index);
    /// Asks for the chosen replay to be played; nothing without one.
    void Watch();
    /// Keeps the chosen replay, or gives a kept one back to retention.
    void ToggleKeep();

    /// Library name of the chosen replay; empty when none is.
    [[nodiscard]] const std::string& chosen() const noexcept { return chosen_; }
    /// The date in a library name ("session-20270101-020304-0.slreplay", UTC) in local time,
    /// "yyyy-MM-dd HH:mm"; "-" when the name holds none.
    [[nodiscard]] static std::string FormatDate(std::string_view name);
    /// A length in seconds as "m:ss" (whole seconds, negative as 0).
    [[nodiscard]] static std::string FormatLength(double seconds);

private:
    struct Listed {
        std::string name;
        bool kept = false;
        std::string mode;
        double seconds = 0.0;
    };
    void ShowChosen();

    std::vector<Listed> listed_;
    std::string chosen_;
    std::vector<std::uint64_t> buttonTokens_;
};

}  // namespace game
