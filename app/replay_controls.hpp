#pragma once

#include <string>

#include "engine/core/ref.hpp"
#include "engine/core/runtime_system.hpp"

namespace engine {
class Text;
}  // namespace engine

namespace app {

class ReplayRun;

/// The viewer's controls of a windowed replay and their caption: V cycles the camera (chase,
/// in-car, a free orbit turned with the arrow keys, the pursuer's view), Space pauses, S
/// switches slow motion (a quarter of the speed), F skips ten seconds ahead. Nothing of it
/// reaches the simulation: the cameras only look, and the pace is the frame loop's.
class ReplayControls : public engine::RuntimeSystem {
public:
    /// The camera views, in the order V cycles them.
    enum class View { Chase = 0, InCar = 1, Orbit = 2, Pursuer = 3 };

    /// Controls of `run` (a windowed playback).
    explicit ReplayControls(ReplayRun& run);

    /// Reads the keys (also while paused, from ReplayRun::Idle) and places the free camera.
    void PollInput() override;
    /// The view shown.
    [[nodiscard]] View view() const noexcept { return view_; }
    /// The caption's words now.
    [[nodiscard]] std::string Caption() const;

private:
    void ApplyView();
    void PlaceOrbit();
    void ShowCaption();

    ReplayRun& run_;
    View view_ = View::Chase;
    float orbitYaw_ = 0.0f;
    float orbitPitch_ = 20.0f;
    float orbitDistance_ = 14.0f;
    engine::Ref<engine::Text> caption_;
};

}  // namespace app
