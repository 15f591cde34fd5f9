#pragma once

#include "engine/core/routine.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/gameplay/mode_rules.hpp"

namespace engine {
struct Collision;
}  // namespace engine

namespace game {

/// Thief mode: the player drives a civil car, police cars patrol; speeding in their sight (or
/// touching one) starts a chase that ends with an escape (out of sight long enough) or a
/// capture (stamina drained by contact). Owned by the session it plays in and reads and
/// writes that session's named state; its routine handles are its own.
class ThiefModeRules final : public ModeRules {
public:
    /// The rules of `session`, which owns them and outlives them.
    explicit ThiefModeRules(Gameplay& session) : session_(session) {}

    void Start() override;
    void Update() override;
    void Connect(bool connected) override;
    void Load() override;
    bool Save() override;
    [[nodiscard]] bool HasUnsavedCounters() const override;

    /// Creates the police pack at the current police level.
    void SetPoliceCars();
    /// Gives every police AI (and, where the AI overrides it, its controller) these tyre values.
    void SetPoliceCarsLevel(float tireFriction, float forceCurveShape);
    /// Every barricade's activation ratio = value clamped to 0..1.
    void SetActivationRatioBarricade(float value);
    /// Sets every barricade's object active or inactive (only where it differs).
    void ActivateBarricades(bool value);
    /// The speeding rule while no chase runs.
    void Free();
    /// Chase start, one police car joining per frame.
    engine::Routine StartChase();
    /// One chase check: sight, barricades, the escape timer.
    engine::Routine ChaseCheck();
    /// Ends the chase; `Catched` starts the restore wait, `Escape` does not (see Gameplay::EndChase).
    void EndChase(Gameplay::ThiefModeResult result);
    /// Ends a running chase with the player caught; outside a chase it does nothing.
    void Catching();
    /// Pays the chase result, counts it and moves the police level one step.
    void SetFinishedChase(Gameplay::ThiefModeResult result);
    /// Sounds the siren of the police car closest to its target and mutes the others.
    void FindClosestSirenAndMuteOthers();
    /// Shows the stamina gauge's parent object once per chase.
    void ShowStaminaGauge();
    /// A police car's first contact: touching the player while no chase runs starts one.
    void PoliceCarCollisionEnter(engine::Collision& collision);
    /// A car touching the player's car for one physics step: costs stamina during a chase.
    void PlayerCarContactStay();
    /// The result panels have faded in: the result follows after a short delay.
    void CatchingPanelFadedIn();
    void EscapingPanelFadedIn();

private:
    /// Subscribes or unsubscribes the session's police-collision handler on every police car.
    void SubscribePoliceCollisions(bool subscribe);

    Gameplay& session_;
    engine::RoutineHandle chaseCheckRoutine_;
    engine::RoutineHandle chaseStartRoutine_;
    // The pending timeout that gives the police their collision handler back after a chase;
    // a new chase cancels it, so the handler stays off for the whole chase.
    engine::RoutineHandle policeCollisionsRestore_;
};

}  // namespace game
