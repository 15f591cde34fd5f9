/*
 * Pauses and resumes the running game, leaves it for the menu or the garage, and carries out the
 * pause panel's graphics switches and driving-aid sliders. Update turns the back controls into
 * Pause or Resume, which undo each other's changes to volume, time scale, panel, focus and, in
 * multiplayer, the host's paused state. Slider handlers only record preferences and update labels;
 * the host's SetPlayerCarAids is called on Resume and Exit. Once Exit has set leaving_, Update
 * ignores input.
 */
#include "game/vehicle/game_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/gamepad_button.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/text/number_format.hpp"
#include "engine/ui/cancel_shortcut.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/core/app_const.hpp"
#include "game/core/app_manager.hpp"
#include "game/core/app_settings_helper.hpp"
#include "game/core/game_scene.hpp"
#include "game/core/garage_scene.hpp"
#include "game/core/menu_scene.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/ui/localization_helper.hpp"
#include "game/util/game_object_helper.hpp"
#include "game/vehicle/pause_advertising.hpp"
#include "game/vehicle/pause_session.hpp"
#include "game/vehicle/vehicle_controller_helper.hpp"

namespace game {

// Null both when no gameplay object is set and when the object is not a PauseSession, so callers
// have to check.
PauseSession* GameManager::session() const { return dynamic_cast<PauseSession*>(gameplay.Get()); }

bool GameManager::InMultiplayer() const {
    const PauseSession* host = session();
    return host != nullptr && host->PausedGameMode() == AppConst::GameMode::Multiplayer;
}

bool GameManager::IsPaused() const {
    const engine::GameObject* panel = pausePanel.Get();
    // Without a panel the time scale stands in for the state. Comparing with zero exactly works
    // because Pause writes exactly 0.
    return panel != nullptr ? panel->activeSelf() : engine::Time::timeScale == 0.0f;
}

void GameManager::Awake() {
    SetMipmaps(PlayerPrefsObject::enableMipmaps());
    SetFog(PlayerPrefsObject::enableFog());
    SetFX(PlayerPrefsObject::enableFX());
    SetShadows(PlayerPrefsObject::enableShadows());
    if (advertising) {
        advertising->CreateBannerAd();
    }
    // While driving, keys and the gamepad drive: the HUD's buttons take no focus. The panels
    // shown over the game (this one, the challenge panel) open focus scopes of their own.
    if (engine::EventSystem* events = engine::EventSystem::current()) {
        events->sendNavigationEvents = false;
    }
}

void GameManager::Start() {
    if (engine::GameObject* panel = pausePanel.Get()) {
        panel->SetActive(false);
    }
    InitAidsControls();
    if (advertising) {
        advertising->ShowBannerAd();
    }
}

// A panel in front of the game with a back of its own (an advertisement's close button) takes
// Escape and B itself: they must not pause or resume the game behind it.
bool GameManager::BackTakenInFront() const {
    const engine::EventSystem* events = engine::EventSystem::current();
    const engine::GameObject* front = events != nullptr ? events->navigationRoot.Get() : nullptr;
    // The game's own pause panel is excluded, otherwise back could never close it. Another panel
    // counts only when it carries a CancelShortcut; one without it leaves back to Update.
    return front != nullptr && front != pausePanel.Get() && front->GetComponent<engine::CancelShortcut>() != nullptr;
}

void GameManager::Update() {
    if (leaving_) {
        return;
    }
    if (BackTakenInFront()) {
        return;
    }
    // Read once before acting, so a single press either pauses or resumes. The else branch
    // likewise keeps B and a back key pressed in the same frame from both acting.
    const bool paused = IsPaused();
    // Back (Escape, Start, Back) toggles; the gamepad's B is "back" on the panel only, since it
    // is the rear-view button while driving.
    if (engine::TouchControls::BackPressed()) {
        paused ? Resume() : Pause();
    } else if (paused && engine::Input::GetGamepadButtonDown(engine::GamepadButton::B)) {
        Resume();
    }
}

void GameManager::Pause() {
    AppManager::RefreshNow();
    engine::Application::SetMasterVolume(0.0f);
    engine::Time::timeScale = 0.0f;
    const bool multiplayer = InMultiplayer();
    if (multiplayer) {
        // No null check is needed here: InMultiplayer is true only when there is a session.
        session()->OnPaused(true);
    }
    if (engine::GameObject* panel = pausePanel.Get()) {
        panel->SetActive(true);
        panel->transform()->SetAsLastSibling();
    }
    FocusPanel(true);
    if (multiplayer) {
        // A second Pause replaces the countdown instead of leaving two running, the older of which
        // would resume too early.
        StopAutoResume();
        pauseRoutine = StartRoutine(AutoResume());
    }
    if (advertising) {
        advertising->ShowInterstitialAdIfReady();
    }
}

engine::Routine GameManager::AutoResume() {
    // Waits in real time because Pause has set the time scale to 0; a wait in scaled time would
    // not end.
    co_await engine::RealSeconds{multiplayerAutoResumeSeconds};
    // Forgets the routine before resuming. Resume calls StopAutoResume, which would otherwise try
    // to stop the very routine that is executing.
    pauseRoutine.reset();
    Resume();
}

void GameManager::StopAutoResume() {
    if (pauseRoutine) {
        StopRoutine(*pauseRoutine);
        pauseRoutine.reset();
    }
}

void GameManager::Resume() {
    PauseSession* host = session();
    if (host != nullptr) {
        host->SetPlayerCarAids();
    }
    if (engine::GameObject* panel = pausePanel.Get()) {
        panel->SetActive(false);
    }
    FocusPanel(false);
    const float volume = PlayerPrefsObject::volume();
    // NaN is caught first because std::clamp would pass it through, its comparisons all being
    // false. A stored 1.7 becomes 1, -0.2 becomes 0 and NaN becomes full volume.
    engine::Application::SetMasterVolume(std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f));
    engine::Time::timeScale = 1.0f;
    if (InMultiplayer()) {
        host->OnPaused(false);
        // After a manual resume the countdown must not fire later and resume a game that may have
        // been paused again.
        StopAutoResume();
    }
}

void GameManager::Exit() {
    PauseSession* host = session();
    const AppConst::GameMode mode = host != nullptr ? host->PausedGameMode() : AppConst::GameMode::None;
    // Only a car test goes back to the garage; other modes, and a game without a host, go to the
    // menu.
    const char* target = mode == AppConst::GameMode::CarTest ? GarageScene::SCENE_NAME : MenuScene::SCENE_NAME;
    // Checked before anything is changed, so a refused exit leaves the panel, its focus and
    // leaving_ as they were.
    if (!engine::SceneManager::IsRegistered(target)) {
        // A build without that scene: staying on the panel keeps the game usable.
        engine::LogError("GameManager: cannot leave the game, scene \"{}\" is not in this build", target);
        return;
    }
    // The next scene is loading: back and Start no longer reopen the panel over it.
    leaving_ = true;
    if (host != nullptr) {
        host->SetPlayerCarAids();
    }
    if (engine::GameObject* panel = pausePanel.Get()) {
        panel->SetActive(false);
    }
    FocusPanel(false);
    if (mode == AppConst::GameMode::Multiplayer) {
        // Keeps the countdown from calling Resume while the menu is loading.
        StopAutoResume();
        MenuScene::LoadSceneAsync(true, true);
    } else if (mode == AppConst::GameMode::CarTest) {
        ExitCarTest(host != nullptr ? host->PlayerCarSetting() : nullptr);
    } else {
        MenuScene::LoadSceneAsync(false, true);
    }
}

void GameManager::CancelConnection() { Exit(); }

void GameManager::ExitCarTest(std::shared_ptr<GameSettings::CarGameSetting> tested) {
    // The garage keeps how it was opened (its mode, and the game to play after the choice), so
    // that the player can play the tested car once it is bought.
    GarageScene params = AppConst::garageScene();
    params.fromTestCar = true;
    params.toGift = false;
    // The first record available wins: the car just driven, then the one the test was started
    // with, then the saved choice.
    params.selectedCarSetting = tested                      ? std::move(tested)
                                : GameScene::testCarSetting ? GameScene::testCarSetting
                                                            : GameSettings::GetSelectedCarSetting();
    engine::LogInfo("car test: back to the garage with '{}'",
                    params.selectedCarSetting ? params.selectedCarSetting->name : std::string("the saved choice"));
    AppConst::garageScene() = params;
    // Loads through the stored parameters, which therefore have to be written back first.
    AppConst::garageScene().LoadSceneAsync(true);
}

// While the panel is up, keys and the gamepad move the focus among its controls only.
void GameManager::FocusPanel(bool paused) {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* panel = pausePanel.Get();
    if (events == nullptr || panel == nullptr) {
        return;
    }
    if (paused) {
        engine::Selectable* first = firstSelected.Get();
        // Without a first control the scope still opens on the panel, just with nothing
        // preselected.
        events->PushFocusScope(panel, first != nullptr ? first->gameObject() : nullptr);
    } else {
        events->PopFocusScope(panel);
    }
}

void GameManager::SetFog(bool value) { AppSettingsHelper::fog(value); }

void GameManager::SetShadows(bool value) { AppSettingsHelper::SetShadows(value, AppSettingsHelper::LightShadows::Hard); }

void GameManager::SetMipmaps(bool value) {
    // The city's textures arrive with its own scene later: the scene-wide switch covers them.
    AppSettingsHelper::mipmaps(value);
    // The atlas swap needs both textures and the material; if one is missing, only the scene-wide
    // switch takes effect.
    if (!mipmapsAtlasTexture || !noMipmapsAtlasTexture || !atlasMaterial) {
        return;
    }
    const std::shared_ptr<engine::Texture>& chosen = value ? mipmapsAtlasTexture : noMipmapsAtlasTexture;
    if (atlasMaterial->texture != chosen) {
        atlasMaterial->texture = chosen;
    }
}

void GameManager::SetFX(bool value) {
    AppSettingsHelper::effects(value);
    // Reaches the vehicles found at this moment; those created later are not covered by this loop.
    for (engine::VehicleController* controller : engine::GameObject::FindObjectsOfType<engine::VehicleController>()) {
        VehicleControllerHelper::SetGroundMaterialManager(*controller, value);
    }
}

void GameManager::SwitchMapPanel() {
    // The inner call reads the preference and the outer one stores its opposite. The panel follows
    // the value the setter returns, and the preference changes even when there is no session or
    // panel.
    const bool shown = PlayerPrefsObject::enableMap(!PlayerPrefsObject::enableMap());
    if (const PauseSession* host = session()) {
        if (engine::RectTransform* panel = host->MapPanel().Get()) {
            GameObjectHelper::Activate(*panel->gameObject(), shown);
        }
    }
}

void GameManager::SwitchGaugePanel() {
    const bool shown = PlayerPrefsObject::enableGauge(!PlayerPrefsObject::enableGauge());
    if (const PauseSession* host = session()) {
        if (engine::RectTransform* panel = host->GaugePanel().Get()) {
            GameObjectHelper::Activate(*panel->gameObject(), shown);
        }
    }
}

void GameManager::TractionControl(float value) {
    // The label shows what the preference returns after recording, which need not be the raw
    // slider value.
    SetAidValue(PlayerPrefsObject::tractionControl(value), tractionControlValueText);
}

void GameManager::BrakeAssist(float value) { SetAidValue(PlayerPrefsObject::brakeAssist(value), brakeAssistValueText); }

void GameManager::SteeringLimit(float value) {
    SetAidValue(PlayerPrefsObject::steeringLimit(value), steeringLimitValueText);
}

void GameManager::SteeringAssist(float value) {
    SetAidValue(PlayerPrefsObject::steeringAssist(value), steeringAssistValueText);
}

// Shared by the four restore buttons; `record` is the preference's combined getter and setter,
// which stores a given value and only reads when passed nullopt.
void GameManager::Restore(float value, const engine::Ref<engine::Slider>& slider, const engine::Ref<engine::Text>& text,
                          float (*record)(std::optional<float>)) {
    record(value);
    if (engine::Slider* s = slider.Get()) {
        // Unlike the silent form in InitAidsControls, this may notify the slider's listeners,
        // which can record the value again. The label is therefore filled from a fresh read
        // afterwards.
        s->SetValue(value);
    }
    SetAidValue(record(std::nullopt), text);
}

void GameManager::RestoreDefaultTractionControl() {
    Restore(defaultTractionControl, tractionControlSlider, tractionControlValueText, &PlayerPrefsObject::tractionControl);
}

void GameManager::RestoreDefaultBrakeAssist() {
    Restore(defaultBrakeAssist, brakeAssistSlider, brakeAssistValueText, &PlayerPrefsObject::brakeAssist);
}

void GameManager::RestoreDefaultSteeringLimit() {
    Restore(defaultSteeringLimit, steeringLimitSlider, steeringLimitValueText, &PlayerPrefsObject::steeringLimit);
}

void GameManager::RestoreDefaultSteeringAssist() {
    Restore(defaultSteeringAssist, steeringAssistSlider, steeringAssistValueText, &PlayerPrefsObject::steeringAssist);
}

void GameManager::InitAidsControls() {
    const auto init = [](const engine::Ref<engine::Slider>& slider, const engine::Ref<engine::Text>& text, float value) {
        if (engine::Slider* s = slider.Get()) {
            // Set silently, because filling the sliders from the preferences must not count as a
            // change by the player and write them back.
            s->SetValueWithoutNotify(value);
        }
        SetAidValue(value, text);
    };
    init(tractionControlSlider, tractionControlValueText, PlayerPrefsObject::tractionControl());
    init(brakeAssistSlider, brakeAssistValueText, PlayerPrefsObject::brakeAssist());
    init(steeringLimitSlider, steeringLimitValueText, PlayerPrefsObject::steeringLimit());
    init(steeringAssistSlider, steeringAssistValueText, PlayerPrefsObject::steeringAssist());
}

std::string GameManager::AidValueText(float value) {
    // Single precision, as the slider holds it: 0.86f × 100 is 86.0000…, truncated to 86.
    const float percent = std::trunc(value * 100.0f);
    return engine::FormatValue(percent, "N0", LocalizationHelper::cultureInfo());
}

void GameManager::SetAidValue(float value, const engine::Ref<engine::Text>& text) {
    // Labels are optional; without one the value is still recorded by the caller.
    if (engine::Text* t = text.Get()) {
        t->text = AidValueText(value);
    }
}

}  // namespace game
