#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/image.hpp"
#include "game/core/app_const.hpp"

namespace game {

/// The session of the game scene, reached through its static `_instance`. For now it carries
/// what the cars use (the game mode, the thief-mode stamina and the two session calls the car
/// makes); it grows its main loop, modes and economy with the session work.
class Gameplay : public engine::Behaviour {
public:
    /// The running session, or nullptr when no game scene is loaded.
    static Gameplay* _instance();

    /// Mode of the session.
    AppConst::GameMode gameMode = AppConst::GameMode::Challenge;
    /// The player's stamina in thief mode, 0..100.
    float currenthealth = 100.0f;
    /// Stamina lost per physics step of police contact.
    float damage1 = 0.5f;
    /// The player's stamina gauge in thief mode (its fill amount is currenthealth / 100).
    engine::Ref<engine::Image> policestaminaimage;

    /// Ends a thief-mode chase with the player caught (stamina exhausted).
    virtual void catching() {}
    /// Credits one gold coin to the player.
    virtual void Addamount() {}

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<Gameplay> instance_;
};

}  // namespace game
