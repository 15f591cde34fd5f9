#include "game/gameplay/gameplay.hpp"

namespace game {

void Gameplay::PoliceModeStart() {}
void Gameplay::PoliceModeUpdate() {}
void Gameplay::SetThiefCar() {}
void Gameplay::ThiefCar_OnCollision(float relativeSpeed, bool collisionEnter) {
    (void)relativeSpeed;
    (void)collisionEnter;
}
void Gameplay::EndThiefChase() {}
void Gameplay::CatchingThiefSplashScreen_OnAlphaFinish() {}
void Gameplay::EscapingThiefSplashScreen_OnAlphaFinish() {}

}  // namespace game
