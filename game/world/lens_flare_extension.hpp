#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/animation_curve.hpp"

namespace engine {
class GlowSprite;
class MeshRenderer;
}  // namespace engine

namespace game {

/// Dims or brightens the lens flare (GlowSprite) on its object with the main camera's distance:
/// f = 1 − distance / far clip, brightness = `minBrightness` + `brightnessAdjust`(f) × diff, where
/// diff = |configured − `minBrightness`| held within `minBrightness` … configured. Beyond the far
/// clip distance, or behind the camera, the brightness keeps its last value.
class LensFlareExtension : public engine::Behaviour {
public:
    /// Share of diff by f; default a line from (0.5, 0) to (0.8, 0.5), held beyond its ends.
    engine::AnimationCurve brightnessAdjust = engine::AnimationCurve::Linear(0.5f, 0.0f, 0.8f, 0.5f);
    /// Brightness at half the far clip distance and beyond, ≥ 0.
    float minBrightness = 1.0f;
    /// Update only while the mesh renderer of the parent object (a street lamp's pole) was drawn
    /// in the last rendered frame: hundreds of unseen lamps then cost next to nothing (and
    /// nothing headless); one coming into view is a frame late. No parent renderer: never updates.
    bool onlyWhenSeen = false;

    /// Reads the flare and its configured brightness.
    void Start() override;
    /// Sets the flare's brightness from the camera distance.
    void Update() override;

    /// The flare's brightness as configured on the first frame.
    [[nodiscard]] float maxBrightness() const { return maxBrightness_; }
    /// The last brightness applied.
    [[nodiscard]] float brightness() const { return brightness_; }
    /// The squared camera distance of the last frame, m².
    [[nodiscard]] float sqrtDistance() const { return sqrtDistance_; }

protected:
    engine::Ref<engine::GlowSprite> flare_;
    engine::Ref<engine::MeshRenderer> seenBy_;
    float maxBrightness_ = 0.0f;
    float brightness_ = 0.0f;
    float sqrtDistance_ = 0.0f;
    float f_ = 0.0f;
    float diff_ = 0.0f;
};

}  // namespace game
