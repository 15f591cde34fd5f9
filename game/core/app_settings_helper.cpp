/*
 * Passes build information and render switches between the game and the engine. The
 * optional-argument functions serve as both setter and getter: an empty argument leaves the switch
 * alone, and the engine's own value is returned either way. Only the shadow type is kept here,
 * because the engine's shadow setting is a plain on/off flag.
 */
#include "game/core/app_settings_helper.hpp"

#include "engine/core/application.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/render/render_settings.hpp"

namespace game {

std::string AppSettingsHelper::productName() { return std::string(engine::Application::ProductName()); }

std::string AppSettingsHelper::identifier() { return std::string(engine::Application::Identifier()); }

std::string AppSettingsHelper::version() { return std::string(engine::Application::Version()); }

bool AppSettingsHelper::fog(std::optional<bool> value) {
    if (value) {
        engine::RenderSettings::fog = *value;
    }
    return engine::RenderSettings::fog;
}

void AppSettingsHelper::SetShadows(bool value, LightShadows lightShadows) {
    // The flag is derived from the stored type, so the two agree: (true, Soft) stores Soft and
    // turns shadows on, while (true, None) turns them off just as false does.
    shadows_ = value ? lightShadows : LightShadows::None;
    engine::RenderSettings::shadows = shadows_ != LightShadows::None;
}

AppSettingsHelper::LightShadows AppSettingsHelper::shadows() { return shadows_; }

bool AppSettingsHelper::mipmaps(std::optional<bool> value) {
    if (value) {
        engine::RenderSettings::mipmaps = *value;
    }
    return engine::RenderSettings::mipmaps;
}

bool AppSettingsHelper::effects(std::optional<bool> value) {
    if (value) {
        engine::RenderSettings::effects = *value;
    }
    return engine::RenderSettings::effects;
}

void AppSettingsHelper::SetTouchControls(TouchControls mode) {
    using Mode = engine::TouchControls::DrawMode;
    switch (mode) {
        case TouchControls::Always: engine::TouchControls::SetDrawMode(Mode::Always); return;
        case TouchControls::Never: engine::TouchControls::SetDrawMode(Mode::Never); return;
        case TouchControls::OnceTouched: break;
    }
    // Also reached by a value outside the enum, such as 7 cast from a record, which matches no
    // case.
    engine::TouchControls::SetDrawMode(Mode::OnceTouched);
}

void AppSettingsHelper::Reset() {
    shadows_ = LightShadows::Hard;
    engine::RenderSettings::fog = true;
    engine::RenderSettings::shadows = true;
    engine::RenderSettings::mipmaps = true;
    engine::RenderSettings::effects = true;
}

}  // namespace game
