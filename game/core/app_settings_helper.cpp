/*
 * Copies the engine's build strings into owned strings and keeps two static render switches in
 * memory, shared by all callers.
 */
#include "game/core/app_settings_helper.hpp"

#include "engine/core/application.hpp"

namespace game {

std::string AppSettingsHelper::productName() { return std::string(engine::Application::ProductName()); }

std::string AppSettingsHelper::identifier() { return std::string(engine::Application::Identifier()); }

std::string AppSettingsHelper::version() { return std::string(engine::Application::Version()); }

bool AppSettingsHelper::fog(std::optional<bool> value) {
    if (value) {
        fog_ = *value;
    }
    return fog_;
}

// Only the result is stored: SetShadows(false, Soft) leaves None, so turning shadows on again
// needs the type passed anew.
void AppSettingsHelper::SetShadows(bool value, LightShadows lightShadows) {
    shadows_ = value ? lightShadows : LightShadows::None;
}

AppSettingsHelper::LightShadows AppSettingsHelper::shadows() { return shadows_; }

void AppSettingsHelper::Reset() {
    fog_ = true;
    shadows_ = LightShadows::Hard;
}

}  // namespace game
