#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Text;
}  // namespace engine

namespace game {

/// A label naming challenge race `number` ("Challenge Race 07") in the current language, kept
/// up to date while enabled; the text is the one on the same object.
class ChallengeRaceLeaderboardsButtonTooltipLocalize : public engine::Behaviour {
public:
    /// The race's number as shown (from 1).
    int number = 1;

    void OnEnable() override;
    void OnDisable() override;
    /// Writes the label in the current language.
    void Refresh();

private:
    engine::Ref<engine::Text> label_;
};

}  // namespace game
