#pragma once

#include "engine/core/behaviour.hpp"

namespace content {

/// A flat physics floor at the city's ground level (y = 0) that carries the cars the session
/// places in its first frame while the city, whose ground they will drive on, is still loading;
/// it removes itself in the first frame the city scene is loaded.
class StandInFloor final : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace content
