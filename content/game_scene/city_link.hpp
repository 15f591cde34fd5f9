#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace game {
class Gameplay;
class SimpleOcclusionCulling;
}  // namespace game

namespace content {

/// Joins the game scene to the city once the city scene is loaded: binds every
/// game::BoundingTrigger of the city to the session's OnBoundingTrigger and hands the city's
/// buildings to the camera's occlusion culling (enabling it), then switches itself off. When no
/// renderer is set (a bench draws nothing) the culling stays off and the city's billboards are
/// switched off too: they change only what is drawn.
class CityLink final : public engine::Behaviour {
public:
    /// The session the bounds report to.
    engine::Ref<game::Gameplay> gameplay;
    /// The camera's culling, disabled until the city's buildings are in.
    engine::Ref<game::SimpleOcclusionCulling> culling;

    void Update() override;

    /// Bounding triggers bound so far.
    [[nodiscard]] int boundTriggers() const { return boundTriggers_; }

private:
    int boundTriggers_ = 0;
};

}  // namespace content
