#include "game/gameplay/gameplay.hpp"

namespace game {

void Gameplay::LoadMetrics() {}
void Gameplay::CollectMetrics() {}
void Gameplay::SavePlayerPrefs() {}
void Gameplay::LoadUnit() {}
void Gameplay::KmhUnitToggle(bool isOn) { (void)isOn; }
void Gameplay::MPHUnitToggle(bool isOn) { (void)isOn; }

}  // namespace game
