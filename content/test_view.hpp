#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace content {

/// Circles the main camera around the centre of the demo city and keeps the frame-rate label
/// and the engine sound's pitch moving, so a player sees, hears and can click that the game
/// runs before the menu exists.
class TestViewDirector final : public engine::Behaviour {
public:
    /// Seconds per full turn of the camera, > 0.
    float turnSeconds = 60.0f;
    /// Distance from the city centre in metres.
    float radius = 170.0f;
    /// Camera height in metres.
    float height = 70.0f;
    /// The point the camera circles and looks at (world metres).
    engine::Vector3 centre;
    engine::Ref<engine::Text> fpsLabel;
    engine::Ref<engine::AudioSource> engineSound;

    void Update() override;

private:
    float angle_ = 0.0f;
    float fpsTimer_ = 0.0f;
    int fpsFrames_ = 0;
};

/// Builds the 3D test view into the active scene: the game's city under a circling camera,
/// a title and a siren button over it, and an engine sound.
void BuildTestView();

}  // namespace content
