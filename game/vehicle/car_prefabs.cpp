/*
 * Turns a car name, or one of the player's saved choices, into a loaded car template, using the
 * resource path that the settings build from the name. The getters for saved choices share
 * SelectedPrefab, whose two flags decide which preference is read.
 */
#include "game/vehicle/car_prefabs.hpp"

#include <string>

#include "engine/core/resources.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/vehicle/car.hpp"

namespace game {

Car* CarPrefabs::GetCarPrefab(std::string_view prefabName) {
    return engine::Resources::Load<Car>(GameSettings::GetCarResourcePath(prefabName));
}

Car* CarPrefabs::SelectedPrefab(bool civil, bool police) {
    const std::string selected = PlayerPrefsObject::selectedCar();
    if (selected.empty()) {
        return nullptr;
    }
    // Both flags together mean the overall choice. Otherwise `civil` alone decides between the two
    // separate preferences.
    if (civil && police) {
        return GetCarPrefab(selected);
    }
    return GetCarPrefab(civil ? PlayerPrefsObject::selectedCivilCar() : PlayerPrefsObject::selectedPoliceCar());
}

Car* CarPrefabs::GetSelectedCarPrefab() {
    return SelectedPrefab(true, true);
}

Car* CarPrefabs::GetSelectedCivilCarPrefab() {
    return SelectedPrefab(true, false);
}

Car* CarPrefabs::GetSelectedPoliceCarPrefab() {
    return SelectedPrefab(false, true);
}

}  // namespace game
