#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "game/util/math_helper.hpp"

namespace engine {
class Toggle;
}  // namespace engine

namespace game {

/// Marks the unit toggle of the options screen: each time it is enabled, the toggle on its
/// object is switched on exactly when the stored "unit" record equals `unit`. Choosing a toggle
/// is wired by the scene to the session's unit switches.
class UnitUI : public engine::Behaviour {
public:
    /// The display unit this toggle stands for.
    MathHelper::Unit unit = MathHelper::Unit::Kmh;

    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<engine::Toggle> toggle_;
};

}  // namespace game
