#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/vector3.hpp"

namespace content {

/// The menu's 3D backdrop: loads the city additively (windowed runs only: a headless menu has
/// nothing to show it to) and circles the camera on its object slowly over it, looking at the
/// city's centre.
class MenuBackdrop final : public engine::Behaviour {
public:
    /// Point the camera looks at, metres.
    engine::Vector3 centre{0.0f, 0.0f, 0.0f};
    /// Horizontal distance of the camera from the centre, metres (> 0).
    float radius = 330.0f;
    /// Height of the camera, metres.
    float height = 140.0f;
    /// Seconds of one full circle (> 0).
    float period = 240.0f;
    /// Load the city behind the menu.
    bool loadCity = true;

    void Start() override;
    void LateUpdate() override;

    /// The camera position at `seconds` of unscaled time.
    [[nodiscard]] engine::Vector3 PositionAt(float seconds) const;
};

}  // namespace content
