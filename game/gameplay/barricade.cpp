#include "game/gameplay/barricade.hpp"

namespace game {

void Barricade::Start() {}
void Barricade::OnDisable() {}
void Barricade::OnSensorTriggerEnter(engine::Collider* other) { (void)other; }
bool Barricade::Contains(engine::Vector3 point) const {
    (void)point;
    return false;
}
void Barricade::ActivateBarricade(bool value) { isShown = value; }
engine::Routine Barricade::ShowRoutine() { co_return; }
void Barricade::FindSensors() {}

}  // namespace game
