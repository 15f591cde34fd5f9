#include "game/gameplay/barricade_sensor.hpp"

namespace game {

void BarricadeSensor::Start() {}
void BarricadeSensor::OnTriggerEnter(engine::Collider* other) { (void)other; }

}  // namespace game
