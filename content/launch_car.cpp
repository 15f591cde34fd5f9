/*
 * Overrides the player's stored car choice for one run and puts it back afterwards. Select copies
 * the three stored records into a process-wide slot before it first overwrites them,
 * SelectDefaultFor goes through Select when a mode has no usable car, and RestoreSaved writes the
 * copy back and empties the slot.
 */
#include "content/launch_car.hpp"

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/vehicle/car_prefabs.hpp"

namespace content {
namespace {

// The three selection records as they were before the run changed them.
struct SavedChoice {
    std::string car;
    std::string civilCar;
    std::string policeCar;
};

// An empty optional means that no override is in force.
std::optional<SavedChoice>& Saved() {
    static std::optional<SavedChoice> saved;
    return saved;
}

}  // namespace

bool LaunchCar::Select(std::string_view carName) {
    const auto setting = game::GameSettings::GetCarSetting(carName);
    if (!setting) {
        engine::LogError("launch: no car '{}' in the catalogue; keeping the saved choice", carName);
        return false;
    }
    // Only the first Select takes the copy. With A stored, selecting B and then C must still
    // restore A; copying again would save B.
    if (!Saved()) {
        Saved() = SavedChoice{game::PlayerPrefsObject::selectedCar(), game::PlayerPrefsObject::selectedCivilCar(),
                              game::PlayerPrefsObject::selectedPoliceCar()};
    }
    // Stores the catalogue's spelling, since carName may differ from it in case.
    game::PlayerPrefsObject::selectedCar(setting->name);
    if (setting->isPoliceCar) {
        game::PlayerPrefsObject::selectedPoliceCar(setting->name);
    } else {
        game::PlayerPrefsObject::selectedCivilCar(setting->name);
    }
    engine::LogInfo("launch: '{}' is the selected {} car for this run", setting->name,
                    setting->isPoliceCar ? "police" : "civil");
    return true;
}

void LaunchCar::SelectDefaultFor(game::AppConst::GameMode mode) {
    using Mode = game::AppConst::GameMode;
    // Two layers: an empty optional means nothing needs selecting, while a filled one holds either
    // a setting or the lookup's error.
    std::optional<game::GameSettings::CarSettingResult> first;
    if (mode == Mode::Thief && game::CarPrefabs::GetSelectedCivilCarPrefab() == nullptr) {
        first = game::GameSettings::GetFirstCivilCarSetting(true);
    } else if (mode == Mode::Police && game::CarPrefabs::GetSelectedPoliceCarPrefab() == nullptr) {
        first = game::GameSettings::GetFirstPoliceCarSetting(true);
    } else if (mode != Mode::Thief && mode != Mode::Police && mode != Mode::None &&
               game::CarPrefabs::GetSelectedCarPrefab() == nullptr) {
        first = game::GameSettings::GetFirstCarSetting(true);
    }
    if (!first) {
        return;
    }
    if (!*first) {
        engine::LogError("launch: no car to preselect for mode '{}': {}", game::AppConst::GameModeName(mode),
                         first->error());
        return;
    }
    Select(first->value()->name);
}

void LaunchCar::RestoreSaved() {
    if (!Saved()) {
        return;
    }
    game::PlayerPrefsObject::selectedCar(Saved()->car);
    game::PlayerPrefsObject::selectedCivilCar(Saved()->civilCar);
    game::PlayerPrefsObject::selectedPoliceCar(Saved()->policeCar);
    // Makes a second call do nothing and lets a later Select take a fresh copy.
    Saved().reset();
}

}  // namespace content
