#pragma once

#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/text.hpp"
#include "game/core/framerate_counter.hpp"

namespace game {

/// A frame-rate counter that writes each measurement into the text element on its object:
/// "FPS: -- (-- ms)" on its first frame, then "FPS: 60 (17 ms)" style readings (current culture).
/// The text takes `overThresholdColor` on the first frame and keeps it.
class FPSText : public FramerateCounter {
public:
    /// Rate, frames per second, below which a reading counts as low.
    float fpsThreshold = 23.0f;
    /// Colour for readings at or above the threshold.
    engine::Color overThresholdColor{0.0f, 1.0f, 0.0f, 1.0f};
    /// Colour for readings below the threshold.
    engine::Color underThresholdColor{1.0f, 0.0f, 0.0f, 1.0f};
    /// The text element (the one on this object when not set).
    engine::Ref<engine::Text> text;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    /// Shows the last measurement.
    virtual void OnFramerateCalculated();
};

}  // namespace game
