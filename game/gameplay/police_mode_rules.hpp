#pragma once

#include "game/gameplay/gameplay.hpp"
#include "game/gameplay/mode_rules.hpp"

namespace game {

/// Police mode: the player drives a police car against one AI thief on the main spline; a ram
/// starts the chase, rams and pushes wear the thief down until it is caught, and staying far
/// and out of sight long enough lets it escape. Owned by the session it plays in and reads and
/// writes that session's named state.
class PoliceModeRules final : public ModeRules {
public:
    /// The rules of `session`, which owns them and outlives them.
    explicit PoliceModeRules(Gameplay& session) : session_(session) {}

    void Start() override;
    void Update() override;
    void Connect(bool connected) override;
    void Load() override;
    bool Save() override;
    [[nodiscard]] bool HasUnsavedCounters() const override;

    /// Replaces the thief by a new one at the current thief level.
    void SetThiefCar();
    /// Contact report of the thief AI: ram (enter) or push (continued contact).
    void ThiefCarCollision(float relativeSpeed, bool collisionEnter);
    /// The thief got away: shows the escape screen.
    void EndThiefChase();
    /// The result screens have faded in: the result follows after a short delay.
    void CatchedSplashShown();
    void EscapedSplashShown();

private:
    /// Pays and counts a chase result, stores the thief level and sets the next thief.
    void FinishChase(bool caught);

    Gameplay& session_;
};

}  // namespace game
