#include "game/gameplay/gameplay.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace game {

Gameplay* Gameplay::_instance() {
    return instance_.Get();
}

float Gameplay::RemainingToReachAllowedMaxSpeed() const { return 0.0f; }
float Gameplay::remainingToReachAllowedMaxSpeedNormalized() const { return 0.0f; }
float Gameplay::RemainingToEscape() const { return 0.0f; }
float Gameplay::remainingToEscapeNormalized() const { return 0.0f; }

void Gameplay::Awake() {
    if (!instance_) {
        instance_ = this;
    }
}

void Gameplay::OnEnable() {}
void Gameplay::OnDisable() {}
void Gameplay::Start() {}
void Gameplay::Update() {}

void Gameplay::OnDestroy() {
    if (instance_ == this) {
        instance_.Reset();
    }
}

void Gameplay::OnApplicationPause(bool paused) { (void)paused; }
engine::Routine Gameplay::StartSequence() { co_return; }
void Gameplay::OnCityAdditiveSceneLoaded(engine::Scene scene, engine::SceneManager::LoadSceneMode mode) {
    (void)scene;
    (void)mode;
}
void Gameplay::OnSceneUnloaded(engine::Scene scene) { (void)scene; }
void Gameplay::RemoveUnusedModeObjects() {}
void Gameplay::DestroyBarricades() {}
void Gameplay::InitCountsPanel() {}
void Gameplay::SetCountsText() {}
void Gameplay::SubscribeMode(bool subscribe) { (void)subscribe; }
void Gameplay::ChallengeModeStart() {}
void Gameplay::CarTestModeStart() {}
void Gameplay::CarTestModeUpdate() {}

}  // namespace game
