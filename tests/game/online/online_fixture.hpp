#pragma once

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "game/core/credits_wallet.hpp"
#include "game/online/ad_settings.hpp"
#include "game/online/advertising_wrapper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "tests/support/test_world.hpp"

#include <memory>
#include <string>

namespace game::testing {

/// The engine with an in-memory store, a two-car catalogue (for the house ads to promote), the
/// network reachable, and a fresh credits wallet holding `kStartCredits`.
class OnlineTest : public TestWorld {
protected:
    static constexpr int kStartCredits = 2000;

    void SetUp() override {
        TestWorld::SetUp();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsObject::Reset();
        CreditsWallet::Reset();
        AdSettings::onChanged.Clear();
        engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        RegisterCatalogue();
        PlayerPrefsObject::credits(kStartCredits);
    }

    void TearDown() override {
        TestWorld::TearDown();
        GameSettings::DestroyInstance();
        CreditsWallet::Reset();
        AdSettings::onChanged.Clear();
        PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }

    static void RegisterCatalogue() {
        engine::Resources::Register(GameSettings::RESOURCE_NAME, [](const engine::InstantiateContext&) {
            engine::GameObject* root = engine::GameObject::Create("GameSettings");
            auto* settings = root->AddComponent<GameSettings>();
            auto car = std::make_shared<GameSettings::CarGameSetting>();
            car->name = "Interceptor";
            car->carClass = CarClass::A;
            car->credits = 45000;
            car->defaultState = CarGameState::Locked;
            settings->carSettings.push_back(car);
            return root;
        });
    }

    /// The wrapper with the house ads, started and with its interstitial and video loaded.
    AdvertisingWrapper* StartHouseAds() {
        AdvertisingWrapper* wrapper = AdvertisingWrapper::Ensure();
        Step(2);
        return wrapper;
    }

    /// The first active button called `name` in the loaded scenes, else nullptr.
    static engine::Button* FindButton(const std::string& name) {
        for (engine::Button* button : engine::GameObject::FindObjectsOfType<engine::Button>()) {
            if (button->Name() == name && button->gameObject()->activeInHierarchy()) {
                return button;
            }
        }
        return nullptr;
    }
};

}  // namespace game::testing
