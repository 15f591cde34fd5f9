#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "game/settings/game_settings.hpp"

namespace engine {
class GameObject;
class Material;
class Selectable;
class Slider;
class Text;
class Texture;
}  // namespace engine

namespace game {

class PauseAdvertising;
class PauseSession;

/// The pause panel of the game scene: pauses and resumes the game (Escape, the gamepad's Start
/// or Back button, the device's back button or the HUD's pause button; on the panel also the
/// gamepad's B), leaves for the menu or,
/// after a test drive, for the garage, applies the graphics records when it is created, switches
/// the minimap and gauge panels and edits the four driving-aid levels with sliders.
///
/// Paused means time scale 0 and master volume 0, so every rule timer of the session (chase,
/// escape, restore, credit messages) stands still; the multiplayer auto-resume counts real
/// time, because the room goes on for the other players. The aid levels are written to their
/// records at once but reach the car only on `Resume` or `Exit`. While paused, keyboard and
/// gamepad focus moves among the panel's controls only.
class GameManager : public engine::Behaviour {
public:
    /// Real-time seconds after which a multiplayer pause ends by itself.
    static constexpr float multiplayerAutoResumeSeconds = 15.0f;
    /// Levels the restore buttons write, 0..1.
    static constexpr float defaultTractionControl = 0.86f;
    static constexpr float defaultBrakeAssist = 0.9f;
    static constexpr float defaultSteeringLimit = 0.6f;
    static constexpr float defaultSteeringAssist = 0.5f;

    // ---- Set in the game scene's template.

    /// The session (a Behaviour implementing PauseSession).
    engine::Ref<engine::Behaviour> gameplay;
    /// The pause panel, hidden on the first frame.
    engine::Ref<engine::GameObject> pausePanel;
    /// The control focused when the panel opens (keyboard and gamepad); none: the first one.
    engine::Ref<engine::Selectable> firstSelected;
    /// One slider per aid, range 0..1, and the value text beside each.
    engine::Ref<engine::Slider> tractionControlSlider;
    engine::Ref<engine::Slider> brakeAssistSlider;
    engine::Ref<engine::Slider> steeringLimitSlider;
    engine::Ref<engine::Slider> steeringAssistSlider;
    engine::Ref<engine::Text> tractionControlValueText;
    engine::Ref<engine::Text> brakeAssistValueText;
    engine::Ref<engine::Text> steeringLimitValueText;
    engine::Ref<engine::Text> steeringAssistValueText;
    /// The shared atlas material of the scene and its texture with and without mipmaps; the
    /// mipmap option swaps them only when both textures are set.
    std::shared_ptr<engine::Material> atlasMaterial;
    std::shared_ptr<engine::Texture> mipmapsAtlasTexture;
    std::shared_ptr<engine::Texture> noMipmapsAtlasTexture;
    /// Banner and interstitial requests; none shows no advertisement.
    std::shared_ptr<PauseAdvertising> advertising;

    /// The running multiplayer auto-resume, or none.
    std::optional<engine::RoutineHandle> pauseRoutine;

    /// Freezes the game and shows the panel (see the class comment).
    void Pause();
    /// Hands the aid levels to the car, hides the panel and lets the game run again.
    void Resume();
    /// Hands the aid levels to the car and leaves for the menu, or for the garage after a test
    /// drive. When that scene is not in the game the request is logged and the panel stays.
    virtual void Exit();
    /// Same as Exit; the cancel button of the multiplayer connection screen.
    void CancelConnection();
    /// Opens the garage again after a test drive: the parameters it was opened with, now with
    /// `fromTestCar` and the tested car (`tested`, else `GameScene::testCarSetting`, else the
    /// selected car), become `AppConst::garageScene()`; the garage loads in the background with
    /// the loading panel.
    static void ExitCarTest(std::shared_ptr<GameSettings::CarGameSetting> tested = nullptr);
    /// True while the panel is shown.
    [[nodiscard]] bool IsPaused() const;

    /// Scene-wide fog on or off; not persisted.
    void SetFog(bool value);
    /// Hard shadows on or none; not persisted.
    void SetShadows(bool value);
    /// Inverts the "enableMap" record and shows or hides the minimap panel to match.
    void SwitchMapPanel();
    /// Inverts the "enableGauge" record and shows or hides the gauge panel to match.
    void SwitchGaugePanel();

    /// Slider handlers: store `value` (0..1) in the aid's record and show it.
    void TractionControl(float value);
    void BrakeAssist(float value);
    void SteeringLimit(float value);
    void SteeringAssist(float value);
    /// Restore buttons: store the aid's restore level, move its slider there and show it.
    void RestoreDefaultTractionControl();
    void RestoreDefaultBrakeAssist();
    void RestoreDefaultSteeringLimit();
    void RestoreDefaultSteeringAssist();

    /// The value text of an aid level: level × 100 truncated toward zero, "N0" in the
    /// localization culture (0.86 → "86", 0.005 → "0", 1 → "100").
    [[nodiscard]] static std::string AidValueText(float value);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    [[nodiscard]] PauseSession* session() const;
    [[nodiscard]] bool InMultiplayer() const;
    [[nodiscard]] bool BackTakenInFront() const;
    void SetMipmaps(bool value);
    void SetFX(bool value);
    static void SetAidValue(float value, const engine::Ref<engine::Text>& text);
    void InitAidsControls();
    void Restore(float value, const engine::Ref<engine::Slider>& slider, const engine::Ref<engine::Text>& text,
                 float (*record)(std::optional<float>));
    void StopAutoResume();
    void FocusPanel(bool paused);
    engine::Routine AutoResume();

    bool leaving_ = false;
};

}  // namespace game
