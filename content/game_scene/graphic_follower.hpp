#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Graphic;
}  // namespace engine

namespace content {

/// Shows the graphic on its own object exactly while `leader` is drawn (enabled, alpha above 0),
/// so that the parts of a composite sign come and go with the part the instruments drive.
/// Runs after the frame's updates, when the instruments have written the leader.
class GraphicFollower final : public engine::Behaviour {
public:
    /// The graphic whose visibility is copied; without one the follower is hidden.
    engine::Ref<engine::Graphic> leader;

    void LateUpdate() override;
};

}  // namespace content
