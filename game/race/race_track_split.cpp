/*
 * Turns colliders entering a gate's volume into an event that names the driver and the gate.
 */
#include "game/race/race_track_split.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "game/race/race_driver.hpp"

namespace game {

void RaceTrackSplit::Start() {
    if (engine::Collider* volume = coll.Get()) {
        volume->SetIsTrigger(true);
    }
}

void RaceTrackSplit::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr) {
        return;
    }
    engine::GameObject* object = other->gameObject();
    RaceDriver* driver = object->GetComponentInParent<RaceDriver>();
    // The parent search covers a collider below the driver; this second one covers a collider on
    // an object above it.
    if (driver == nullptr) {
        driver = object->GetComponentInChildren<RaceDriver>();
    }
    if (driver != nullptr) {
        Enter(*driver);
    }
}

void RaceTrackSplit::Enter(RaceDriver& driver) {
    onEnter.Invoke(&driver, this);
}

}  // namespace game
