/*
 * Connects the option controls with the stored player records in both directions. Awake and
 * SetToggles copy current values into the controls without notification, while the handlers copy
 * control values into the records. SetFog, SetShadows and ToggleQualityGraphics also apply a
 * change to the render settings; the remaining setters only store. The graphics quality has no
 * record of its own here: the mipmaps record stands for it.
 */
#include "game/ui/options_panel.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/core/app_settings_helper.hpp"
#include "game/persistence/player_prefs_object.hpp"

namespace game {
namespace {

// Sets the toggle without firing its change event, so that filling the panel does not run the
// handlers and write the records back. An unset toggle is skipped.
void SetQuietly(const engine::Ref<engine::Toggle>& toggle, bool on) {
    if (engine::Toggle* t = toggle.Get()) {
        t->SetIsOnWithoutNotify(on);
    }
}

}  // namespace

void OptionsPanel::Awake() {
    SetToggles();
    UpdateGraphicsQualityToggleTooltip();
    if (engine::Slider* slider = volumeSlider.Get()) {
        slider->SetValueWithoutNotify(engine::Application::MasterVolume());
    }
}

void OptionsPanel::SetToggles() {
    SetQuietly(fogToggle, PlayerPrefsObject::enableFog());
    SetQuietly(shadowsToggle, PlayerPrefsObject::enableShadows());
    SetQuietly(mipmapsToggle, PlayerPrefsObject::enableMipmaps());
    SetQuietly(fxToggle, PlayerPrefsObject::enableFX());
    const int unit = PlayerPrefsObject::unit();
    // A unit other than 0 or 1 would leave both toggles off.
    SetQuietly(kmhToggle, unit == 0);
    SetQuietly(mphToggle, unit == 1);
    if (engine::Dropdown* steering = steeringDropdown.Get()) {
        steering->SetValueWithoutNotify(PlayerPrefsObject::steeringMode());
    }
    if (engine::Dropdown* touch = touchControlsDropdown.Get()) {
        touch->SetValueWithoutNotify(PlayerPrefsObject::touchControls());
    }
}

void OptionsPanel::OnVolumeSliderChangeValue(float value) { PlayerPrefsObject::volume(std::clamp(value, 0.0f, 1.0f)); }

void OptionsPanel::SetFog(bool value) {
    PlayerPrefsObject::enableFog(value);
    AppSettingsHelper::fog(value);
}

void OptionsPanel::SetShadows(bool value) {
    PlayerPrefsObject::enableShadows(value);
    AppSettingsHelper::SetShadows(value, AppSettingsHelper::LightShadows::Hard);
}

void OptionsPanel::SetMipmaps(bool value) { PlayerPrefsObject::enableMipmaps(value); }

void OptionsPanel::SetFX(bool value) { PlayerPrefsObject::enableFX(value); }

void OptionsPanel::SetSteeringMode(int mode) { PlayerPrefsObject::steeringMode(mode); }

void OptionsPanel::SetTouchControls(int mode) { PlayerPrefsObject::touchControls(mode); }

void OptionsPanel::KmhUnitToggle(bool isOn) {
    // When the unit toggles share a group, one change switches one off and the other on; only the
    // one going on may decide the unit.
    if (isOn) {
        PlayerPrefsObject::unit(0);
    }
}

void OptionsPanel::MPHUnitToggle(bool isOn) {
    if (isOn) {
        PlayerPrefsObject::unit(1);
    }
}

void OptionsPanel::Show() {
    transform()->SetAsLastSibling();
    gameObject()->SetActive(true);
}

void OptionsPanel::Close() { gameObject()->SetActive(false); }

void OptionsPanel::ToggleQualityGraphics() {
    // Mipmaps decide the direction for all three records: with mipmaps off and shadows on, the
    // result is everything on, not a swap.
    const bool high = !PlayerPrefsObject::enableMipmaps();
    PlayerPrefsObject::enableShadows(high);
    PlayerPrefsObject::enableFX(high);
    PlayerPrefsObject::enableMipmaps(high);
    // Needed here because SetToggles moves the shadows toggle quietly, so SetShadows of this panel
    // does not run.
    AppSettingsHelper::SetShadows(high, AppSettingsHelper::LightShadows::Hard);
    SetToggles();
    UpdateGraphicsQualityToggleTooltip();
}

void OptionsPanel::UpdateGraphicsQualityToggleTooltip() {
    const char* quality = PlayerPrefsObject::enableMipmaps() ? "HIGH" : "LOW";
    if (engine::Text* text = graphicsQualityToggleTooltip.Get()) {
        text->text = quality;
    }
    if (engine::Text* other = otherGraphicsQualityToggleTooltip.Get()) {
        other->text = quality;
    }
}

}  // namespace game
