#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace game {

class Barricade;

/// A trigger volume under a barricade that forwards every entering collider to it.
class BarricadeSensor : public engine::Behaviour {
public:
    /// The owning barricade.
    engine::Ref<Barricade> barricade;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
