#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/animation_curve.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/color_block.hpp"

#include <string>

namespace engine {
class Button;
}  // namespace engine

namespace game {

/// Pulses a button's normal colour until the player pressed it once: the alpha goes from
/// fromAlpha to fromAlpha + toAlpha along alphaCurve in alphaTime seconds (game time), then
/// back, and so on. With disableWhenClickForever a click stores true under playerPrefsKey,
/// restores the normal colour and ends the pulsing, in this run and every later one.
class HighlightButton : public engine::Behaviour {
public:
    float fromAlpha = 0.0f;
    float toAlpha = 1.0f;
    /// Seconds of one sweep, > 0.
    float alphaTime = 1.0f;
    engine::AnimationCurve alphaCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool disableWhenClickForever = true;
    /// Store key of the clicked flag (set per button in the scene).
    std::string playerPrefsKey;

    /// Run-time state.
    engine::Ref<engine::Button> button;
    engine::ColorBlock colors;
    engine::Color defaultNormalColor;
    float startTime = 0.0f;
    bool reverse = false;
    bool done = false;

    /// Sets the alpha of the button's normal colour to `a` and applies the colour set.
    void SetAlpha(float a);
    /// Ends the pulsing for good (disableWhenClickForever).
    void OnClick();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace game
