#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class RaceDriver;

/// A timing gate across the track: a trigger volume that reports each racing car entering it.
/// Gates form a ring in driving order (`next`, wired by the race controller); the first gate
/// of the ring is the start and finish line.
class RaceTrackSplit : public engine::Behaviour {
public:
    /// The gate's volume; made a trigger on the gate's first frame.
    engine::Ref<engine::Collider> coll;
    /// The following gate in driving order; empty until the controller wires the ring.
    engine::Ref<RaceTrackSplit> next;
    /// A car's driver entered the gate (the driver, this gate).
    engine::Event<RaceDriver*, RaceTrackSplit*> onEnter;

    /// Makes `coll` a trigger.
    void Start() override;
    /// Looks for the driver of the entering collider (on its object or a parent, then on its
    /// children) and fires `onEnter`; colliders of anything else are ignored.
    void OnTriggerEnter(engine::Collider* other) override;
    /// Fires `onEnter` for `driver` as if its car had entered the volume.
    void Enter(RaceDriver& driver);
};

}  // namespace game
