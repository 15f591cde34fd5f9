#include "game/gameplay/gameplay.hpp"

namespace game {

void Gameplay::SetPlayerCar() {}
void Gameplay::SpawnPlayerCar(engine::Vector3& position, engine::Quaternion& rotation) {
    (void)position;
    (void)rotation;
}
void Gameplay::SetPlayerCarAids() {}
void Gameplay::OnPaused(bool paused) { (void)paused; }
void Gameplay::Resetcar() {}
void Gameplay::TogglePoliceSiren() {}
void Gameplay::SetSteeringMode(int steeringMode) { (void)steeringMode; }

}  // namespace game
