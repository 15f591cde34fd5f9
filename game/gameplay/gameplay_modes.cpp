/*
 * Connects the session to the rule objects of its modes and to its metrics and credits. RulesOf
 * maps a mode to its rules, and null is a normal answer that callers have to handle. The mode
 * calls and event handlers further down go straight to thiefRules_ or policeRules_ whatever the
 * current mode is, so those objects must exist before such a call arrives. ModeTuning is copied
 * into session fields and also kept whole, because the level label reads its curves later. A few
 * handlers filter their event first by current session or mode.
 */
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/text.hpp"
#include "game/gameplay/car_test_mode_rules.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/gameplay/police_mode_rules.hpp"
#include "game/gameplay/session_credits.hpp"
#include "game/gameplay/session_metrics.hpp"
#include "game/core/game_scene.hpp"
#include "game/gameplay/race_mode_rules.hpp"
#include "game/gameplay/thief_mode_rules.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/ui/localization_helper.hpp"
#include "game/ui/map.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"
#include "game/ui/map_marker.hpp"
#include "game/util/game_object_helper.hpp"
#include "game/vehicle/car.hpp"

// The session's named operations of the modes, metrics and credits: each passes on to the
// class that holds the rule.

namespace game {
namespace {

// Accepts null so that callers can pass an unassigned reference's Get() result directly.
void SetActive(engine::Component* component, bool active) {
    if (component != nullptr) {
        GameObjectHelper::Activate(*component, active);
    }
}

}  // namespace

ModeRules* Gameplay::Rules() {
    return RulesOf(gameMode);
}

const ModeRules* Gameplay::Rules() const {
    return RulesOf(gameMode);
}

// The result is borrowed: the session's member keeps ownership, so callers must not delete it.
// Although the method is const, it hands out mutable rules, which lets both overloads of Rules()
// share it.
ModeRules* Gameplay::RulesOf(AppConst::GameMode mode) const {
    switch (mode) {
        case AppConst::GameMode::Thief:
            return thiefRules_.get();
        case AppConst::GameMode::Police:
            return policeRules_.get();
        case AppConst::GameMode::Challenge:
            // A challenge has rules once a race is chosen. A negative raceIndex means none is, and
            // the mode then behaves like one without rules.
            return GameScene::raceIndex >= 0 ? raceRules_.get() : nullptr;
        case AppConst::GameMode::CarTest:
            return carTestRules_.get();
        default:
            return nullptr;
    }
}

bool Gameplay::LastSaveFailed() {
    return SessionMetrics::LastSaveFailed();
}

void Gameplay::ApplyModeTuning(const ModeTuning& tuning) {
    // The whole tuning is kept besides the single fields below, since SetLevelText takes
    // thiefLevel and policeLevel from it. Until this has run, the label works with whatever curves
    // modeTuning held before.
    modeTuning = tuning;
    policeCarsNum = tuning.policeCarsNum;
    restorePoliceTime = tuning.restorePoliceTime;
    timeToReachAllowedMaxSpeed = tuning.timeToReachAllowedMaxSpeed;
    minChaseDuration = tuning.minChaseDuration;
    timeToEscape = tuning.timeToEscape;
    thiefCatchingRadius = tuning.thiefCatchingRadius;
    thiefTimeToEscape = tuning.thiefTimeToEscape;
}

// Takes one point of a level curve, so the level and the two handling values that belong to it
// change together. Setting one of them alone would show a level that the opponent does not drive
// at.
void Gameplay::SetOpponentLevel(const LevelCurve::Point& level) {
    opponentLevel = level.level;
    opponentTireFriction = level.tireFriction;
    opponentForceCurveShape = level.forceCurveShape;
}

// Exactly one of the two arrows is shown after the call, provided both are assigned. An unchanged
// level has no state of its own: the caller must pick up or down.
void Gameplay::SetLevelPanel(float level, bool up) {
    SetActive(levelUp.Get(), up);
    SetActive(levelDown.Get(), !up);
    SetLevelText(level);
}

void Gameplay::SetLevelText(float level) {
    // The label describes the opponent, not the player: a police player faces a thief, so the
    // thief curve applies, and in other modes the police curve does. Steps turns the raw level
    // into the number shown.
    const LevelCurve& curve =
        gameMode == AppConst::GameMode::Police ? modeTuning.thiefLevel : modeTuning.policeLevel;
    if (engine::Text* text = levelText.Get()) {
        text->text = engine::Format("{0}", curve.Steps(level));
    }
}

void Gameplay::AddChallengeCredits(int amount) {
    // The sign of the amount chooses the colour: -50 is shown in the negative colour, while 0 and
    // 50 both take the positive one. The panel and sound are requested in each case.
    SetCredits(amount, LocalizationHelper::GetTermTranslation(challengeCreditsTerm),
               amount < 0 ? creditsNegativeColor : creditsPositiveColor, true);
}

int Gameplay::StoredCredits() const {
    return PlayerPrefsObject::credits();
}

void Gameplay::SetPlayerControlsEnabled(bool enabled) {
    if (VehicleTouchInput* touch = input.Get()) {
        // The flag on the touch input is a "disabled" flag, hence the inversion. Without a touch
        // input the call has no effect and nothing is remembered for later.
        touch->disabledCarControls = !enabled;
    }
}

void Gameplay::AddMapMarker(Car& car, MarkerType markerType) {
    // The car's own reference comes first; the component lookup covers a car whose reference was
    // left unassigned. The marker found that way is not written back to the car.
    MapMarker* marker = car.mapMarker.Get();
    if (marker == nullptr) {
        marker = car.GetComponent<MapMarker>();
    }
    // A missing marker or map costs the car its place on the minimap but does not stop the caller,
    // which may be in the middle of setting up a car.
    if (marker == nullptr || !map) {
        engine::LogWarn("Gameplay: car '{}' gets no minimap marker (no marker component or no map)",
                        car.gameObject()->name);
        return;
    }
    engine::RectTransform* markerTemplate = nullptr;
    switch (markerType) {
        case MarkerType::Thief:
            markerTemplate = thiefCarMarker.Get();
            break;
        case MarkerType::Police:
            markerTemplate = policeCarMarker.Get();
            break;
        case MarkerType::Player:
            markerTemplate = playerCarMarker.Get();
            break;
        // Driver and any value without a case of its own get the ordinary driver marker.
        default:
            markerTemplate = driverCarMarker.Get();
            break;
    }
    marker->IntantiateMarker(markerTemplate, map.Get(), false);
}

// ---- Metrics and credits.

void Gameplay::LoadMetrics() {
    metrics_->Load();
}
void Gameplay::CollectMetrics() {
    metrics_->Collect();
}
void Gameplay::SavePlayerPrefs() {
    metrics_->SavePlayerPrefs();
}
bool Gameplay::StoreProgress() {
    return metrics_->StoreProgress();
}

void Gameplay::SetCredits(int earnedCredits, const std::optional<std::string>& infoText,
                          engine::Color infoColor, bool showPanelAndPlaySound) {
    credits_->SetCredits(earnedCredits, infoText, infoColor, showPanelAndPlaySound);
}

void Gameplay::Addamount() {
    credits_->PayCoin(true);
}

// Group and item play no part in the payment: each gold pickup event pays one coin, with true
// selecting the gold kind. The silver handler differs just in passing false.
void Gameplay::GoldCollectablesGroup_OnPickUp(CollectableGroup* group, CollectableItem* item) {
    (void)group;
    (void)item;
    credits_->PayCoin(true);
}

void Gameplay::SilverCollectablesGroup_OnPickUp(CollectableGroup* group, CollectableItem* item) {
    (void)group;
    (void)item;
    credits_->PayCoin(false);
}

void Gameplay::Car_OnPlayerCoinPickUp(Car* sender) {
    (void)sender;
    // The event is honoured by the current session alone, so a second Gameplay object that also
    // hears it does not pay the same coin again.
    if (this == _instance()) {
        Addamount();
    }
}

// ---- Thief mode.

void Gameplay::ThiefModeStart() {
    thiefRules_->Start();
}
void Gameplay::ThiefModeUpdate() {
    thiefRules_->Update();
}
void Gameplay::SetPoliceCars() {
    thiefRules_->SetPoliceCars();
}
void Gameplay::SetPoliceCarsLevel(float tireFriction, float forceCurveShape) {
    thiefRules_->SetPoliceCarsLevel(tireFriction, forceCurveShape);
}
void Gameplay::SetActivationRatioBarricade(float value) {
    thiefRules_->SetActivationRatioBarricade(value);
}
void Gameplay::ActivateBarricades(bool value) {
    thiefRules_->ActivateBarricades(value);
}
void Gameplay::Free() {
    thiefRules_->Free();
}
engine::Routine Gameplay::StartChase() {
    return thiefRules_->StartChase();
}
engine::Routine Gameplay::ChaseCheck() {
    return thiefRules_->ChaseCheck();
}
void Gameplay::EndChase(ThiefModeResult result) {
    thiefRules_->EndChase(result);
}
void Gameplay::catching() {
    thiefRules_->Catching();
}
void Gameplay::SetFinishedChase(ThiefModeResult result) {
    thiefRules_->SetFinishedChase(result);
}
void Gameplay::FindClosestSirenAndMuteOthers() {
    thiefRules_->FindClosestSirenAndMuteOthers();
}
void Gameplay::ShowStaminaGauge() {
    thiefRules_->ShowStaminaGauge();
}
void Gameplay::CatchingPanel_OnFadeInFinish() {
    thiefRules_->CatchingPanelFadedIn();
}
void Gameplay::EscapingPanel_OnFadeInFinish() {
    thiefRules_->EscapingPanelFadedIn();
}

void Gameplay::PoliceCar_OnCollisionEnter(Car* sender, engine::Collision& collision) {
    (void)sender;
    thiefRules_->PoliceCarCollisionEnter(collision);
}

void Gameplay::Car_OnPlayerCarContactStay(Car* sender, Car* playerCarTouched) {
    (void)sender;
    (void)playerCarTouched;
    // Contact with the player's car matters to the thief rules only in thief mode, and only for
    // the current session. In other modes the same contact event is dropped here.
    if (this == _instance() && gameMode == AppConst::GameMode::Thief) {
        thiefRules_->PlayerCarContactStay();
    }
}

// ---- Police mode.

void Gameplay::PoliceModeStart() {
    policeRules_->Start();
}
void Gameplay::PoliceModeUpdate() {
    policeRules_->Update();
}
void Gameplay::SetThiefCar() {
    policeRules_->SetThiefCar();
}
// collisionEnter separates the first touch from continued contact. Both values are passed through
// unchanged, because the rules decide what each kind of contact means.
void Gameplay::ThiefCar_OnCollision(float relativeSpeed, bool collisionEnter) {
    policeRules_->ThiefCarCollision(relativeSpeed, collisionEnter);
}
void Gameplay::EndThiefChase() {
    policeRules_->EndThiefChase();
}
void Gameplay::CatchingThiefSplashScreen_OnAlphaFinish() {
    policeRules_->CatchedSplashShown();
}
void Gameplay::EscapingThiefSplashScreen_OnAlphaFinish() {
    policeRules_->EscapedSplashShown();
}

}  // namespace game
