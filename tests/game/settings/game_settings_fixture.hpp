#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_world.hpp"

#include <memory>
#include <string>
#include <vector>

namespace game::testing {

using CarSetting = GameSettings::CarGameSetting;

/// A catalogue entry with the fields the tests vary.
inline CarSetting MakeCar(
    std::string name, int garageOrder, CarClass carClass = CarClass::C,
    CarGameState defaultState = CarGameState::Locked, int credits = 0, bool isPoliceCar = false,
    bool selectable = true,
    GameSettings::ForcedUnlockMode forcedUnlockMode = GameSettings::ForcedUnlockMode::None) {
    CarSetting car;
    car.name = std::move(name);
    car.garageOrder = garageOrder;
    car.carClass = carClass;
    car.defaultState = defaultState;
    car.credits = credits;
    car.isPoliceCar = isPoliceCar;
    car.selectable = selectable;
    car.forcedUnlockMode = forcedUnlockMode;
    return car;
}

/// An engine world with a preference store in a temporary file, so a test can restart the game
/// (drop the catalogue and the record caches, reopen the store) and see what was saved.
class GameSettingsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        OpenStore();
        PlayerPrefsObject::Reset();
    }

    void TearDown() override {
        GameSettings::DestroyInstance();
        PlayerPrefsObject::startingCreditsProvider = nullptr;
        PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
        TestWorld::TearDown();
    }

    void OpenStore() { engine::PlayerPrefs::Use(engine::PrefsStore::Open(folder / "prefs.sqlite")); }

    /// A new process: the catalogue and the record caches are gone, the store file stays.
    void Restart() {
        GameSettings::DestroyInstance();
        engine::PlayerPrefs::Use(nullptr);
        OpenStore();
        PlayerPrefsObject::Reset();
    }

    /// Registers the "Game/GameSettings" template holding `cars` in this order.
    static void RegisterCatalogue(std::vector<CarSetting> cars, int startingCredits = 2500) {
        engine::Resources::Register(
            GameSettings::RESOURCE_NAME, [cars, startingCredits](const engine::InstantiateContext&) {
                engine::GameObject* root = engine::GameObject::Create("GameSettings");
                auto* settings = root->AddComponent<GameSettings>();
                settings->_startingCredits = startingCredits;
                for (const CarSetting& car : cars) {
                    settings->carSettings.push_back(std::make_shared<CarSetting>(car));
                }
                return root;
            });
    }

    /// Names of the catalogue in order.
    static std::vector<std::string> CatalogueNames() {
        std::vector<std::string> names;
        for (const auto& entry : GameSettings::GetCarSettings()) {
            names.push_back(entry->name);
        }
        return names;
    }

    TempDir folder;
};

}  // namespace game::testing
