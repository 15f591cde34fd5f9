#include "game/gameplay/gameplay.hpp"

namespace game {

void Gameplay::ThiefModeStart() {}
void Gameplay::ThiefModeUpdate() {}
void Gameplay::SetPoliceCars() {}
void Gameplay::SetPoliceCarsLevel(float tireFriction, float forceCurveShape) {
    (void)tireFriction;
    (void)forceCurveShape;
}
void Gameplay::SetActivationRatioBarricade(float value) { (void)value; }
void Gameplay::ActivateBarricades(bool value) { (void)value; }
void Gameplay::Free() {}
engine::Routine Gameplay::StartChase() { co_return; }
engine::Routine Gameplay::ChaseCheck() { co_return; }
void Gameplay::EndChase(ThiefModeResult result) { (void)result; }
void Gameplay::catching() {}
void Gameplay::SetFinishedChase(ThiefModeResult result) { (void)result; }
void Gameplay::SetLevelPanel(float level, bool up) {
    (void)level;
    (void)up;
}
void Gameplay::FindClosestSirenAndMuteOthers() {}
void Gameplay::PoliceCar_OnCollisionEnter(Car* sender, engine::Collision& collision) {
    (void)sender;
    (void)collision;
}
void Gameplay::CatchingPanel_OnFadeInFinish() {}
void Gameplay::EscapingPanel_OnFadeInFinish() {}
void Gameplay::SubscribePoliceCollisions(bool subscribe) { (void)subscribe; }

}  // namespace game
