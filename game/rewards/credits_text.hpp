#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

#include <string>

namespace engine {
class Text;
}  // namespace engine

namespace game {

/// The credits balance label: the player's balance grouped ("N0") in the display culture,
/// shown on its first frame, on every change of the display language and after every grant.
class CreditsText : public engine::Behaviour {
public:
    /// The label on the same object.
    engine::Ref<engine::Text> label;

    /// The label's text.
    [[nodiscard]] std::string text() const;
    void text(const std::string& value);

    /// Shows the balance.
    void UpdateCredits();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnBalanceChanged(int balance);
};

}  // namespace game
