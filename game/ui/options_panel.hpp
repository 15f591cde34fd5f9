#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Dropdown;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

/// The options panel: volume, fog, shadows, mipmaps, effects, steering mode, speed unit, the
/// on-screen driving buttons and the one-tap graphics quality ("HIGH" while mipmaps are on, "LOW"
/// otherwise). Each handler stores its player record; fog and shadows also switch the render
/// settings (AppSettingsHelper) at once, so the scene behind shows them. The scene wires its controls to the handlers. Volume
/// is only stored: the master volume follows the record at start-up and on resume.
class OptionsPanel : public engine::Behaviour {
public:
    /// Volume, 0..1 (a wider control is clamped).
    engine::Ref<engine::Slider> volumeSlider;
    engine::Ref<engine::Toggle> fogToggle;
    engine::Ref<engine::Toggle> shadowsToggle;
    engine::Ref<engine::Toggle> mipmapsToggle;
    engine::Ref<engine::Toggle> fxToggle;
    /// Speed unit toggles, normally in one group; optional.
    engine::Ref<engine::Toggle> kmhToggle;
    engine::Ref<engine::Toggle> mphToggle;
    /// Steering mode list (0 buttons, 1 tilt); optional.
    engine::Ref<engine::Dropdown> steeringDropdown;
    /// On-screen driving buttons list (0 after the first touch, 1 always, 2 never); optional.
    engine::Ref<engine::Dropdown> touchControlsDropdown;
    /// Shows "HIGH" or "LOW".
    engine::Ref<engine::Text> graphicsQualityToggleTooltip;
    /// Copies the quality text; optional.
    engine::Ref<engine::Text> otherGraphicsQualityToggleTooltip;

    /// The creation step: controls from the records, the quality text, the slider at the engine's
    /// master volume.
    void Awake() override;

    /// Stores `volume` = `value` clamped to 0..1.
    virtual void OnVolumeSliderChangeValue(float value);
    /// Stores `enableFog` and switches the scene's fog.
    virtual void SetFog(bool value);
    /// Stores `enableShadows` and switches the lights' shadows.
    virtual void SetShadows(bool value);
    /// Stores `enableMipmaps`.
    virtual void SetMipmaps(bool value);
    /// Stores `enableFX`.
    virtual void SetFX(bool value);
    /// Stores `steeringMode` (0 buttons, 1 tilt; clamped by the record).
    virtual void SetSteeringMode(int mode);
    /// Stores `touchControls` (0 after the first touch, 1 always, 2 never; clamped by the
    /// record). The game scene draws its buttons by it when it opens; the menu draws none.
    virtual void SetTouchControls(int mode);
    /// When on, stores `unit` = 0 (a toggle going off stores nothing).
    virtual void KmhUnitToggle(bool isOn);
    /// When on, stores `unit` = 1 (a toggle going off stores nothing).
    virtual void MPHUnitToggle(bool isOn);
    /// Brings the panel in front of its siblings and activates it.
    virtual void Show();
    /// Deactivates the panel.
    virtual void Close();
    /// Mipmaps on: shadows, effects and mipmaps off; otherwise all three on. Fog stays. Then
    /// the toggles and the quality text follow the records.
    virtual void ToggleQualityGraphics();
    /// The quality text: "HIGH" when `enableMipmaps`, "LOW" otherwise.
    void UpdateGraphicsQualityToggleTooltip();

private:
    void SetToggles();
};

}  // namespace game
