#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/image.hpp"

namespace game {

/// A health bar drawn as the fill amount of one image (the AI thief's health in police mode).
class StaminiaBar : public engine::Behaviour {
public:
    /// The filled image; without one the bar reads full and ignores writes.
    engine::Ref<engine::Image> fillImage;

    /// The fill amount clamped to 0..1; 1 without an image.
    [[nodiscard]] float value() const;
    /// Sets the fill amount to `newValue` clamped to 0..1.
    void value(float newValue);
};

}  // namespace game
