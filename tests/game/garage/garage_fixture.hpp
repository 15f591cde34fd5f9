/*
 * Sets up a garage that tests can open, drive and inspect without real assets, saved data or
 * adverts. SetUp fills the global state the garage reads: the prefs store, the localized terms,
 * the car catalogue and the item template, the last two as factories keyed by resource name.
 * OpenGarage then builds the screen's objects, wires them to a Garage and activates it, and the
 * request reaches the garage through the AppConst::garageScene() global. Because this state is
 * static and outlives a test, TearDown puts it back.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/localization/localization_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/app_const.hpp"
#include "game/core/game_scene.hpp"
#include "game/garage/garage.hpp"
#include "game/garage/garage_carousel_item.hpp"
#include "game/online/advertising.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "tests/support/test_world.hpp"

namespace game::testing {

/// An advertising provider whose video readiness and outcome the test sets.
class ScriptedAdvertising final : public Advertising {
public:
    [[nodiscard]] bool IsRewardedVideoReady() const override { return ready; }
    // Calls back before returning, so a test can check the reward on the line after the request.
    // The result is true only when both flags are set, and the call is counted even when no video
    // is ready.
    void ShowRewardedVideo(std::function<void(bool)> onFinished) override {
        ++shown;
        if (onFinished) {
            onFinished(ready && watched);
        }
    }
    bool ready = true;
    bool watched = true;
    int shown = 0;
};

/// A garage world: an in-memory store, a catalogue (civil "Hatch" 0 credits, police "Patrol"
/// 0, civil "Sedan" 1000, police "Interceptor" 5000, an unselectable civil "Van", civil
/// "Coupe" 8000), a carousel 400 units wide with items 200 wide, plain display objects named
/// like the cars, and the garage's buttons and labels.
class GarageWorld : public TestWorld {
protected:
    // Resource key shared by SetUp, which registers the item factory under it, and OpenGarage,
    // which loads from it.
    static constexpr const char* kItemTemplate = "Test/GarageCarouselItem";
    // Half the view width, so two items fill the view exactly and a third makes the row scroll.
    // The expected positions in the tests are worked out from these two widths.
    static constexpr float kItemWidth = 200.0f;
    static constexpr float kViewWidth = 400.0f;

    struct CatalogueCar {
        const char* name;
        int credits;
        bool police;
        bool selectable;
    };

    void SetUp() override {
        TestWorld::SetUp();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsObject::Reset();
        engine::LocalizationManager::Reset();
        // The one term loaded here is the text the notice must show when a gift video is requested
        // and none is ready.
        ASSERT_TRUE(engine::LocalizationManager::LoadTermsFromText("key,en\nNO_VIDEO_READY,No video is ready\n"));
        RegisterCatalogue({{"Hatch", 0, false, true},
                           {"Patrol", 0, true, true},
                           {"Sedan", 1000, false, true},
                           {"Interceptor", 5000, true, true},
                           {"Van", 2000, false, false},
                           {"Coupe", 8000, false, true}});
        engine::Resources::Register(kItemTemplate, [](const engine::InstantiateContext&) { return BuildItem(); });
        // These statics would otherwise carry a request, game mode or test car from one test into
        // the next, so they are cleared here and again in TearDown.
        AppConst::garageScene() = GarageScene{};
        GameScene::gameMode = AppConst::GameMode::None;
        GameScene::testCarSetting.reset();
    }

    void TearDown() override {
        engine::Input::Reset();
        AppConst::garageScene() = GarageScene{};
        GameScene::gameMode = AppConst::GameMode::None;
        GameScene::testCarSetting.reset();
        GameSettings::DestroyInstance();
        PlayerPrefsObject::Reset();
        engine::LocalizationManager::Reset();
        engine::PlayerPrefs::Use(nullptr);
        TestWorld::TearDown();
    }

    // Replaces the catalogue. The current GameSettings instance is destroyed first, because one
    // that already exists would keep its old cars. The factory captures the vector by value since
    // it runs later, when the caller's list is gone; the names are bare pointers, so pass string
    // literals.
    static void RegisterCatalogue(std::vector<CatalogueCar> cars) {
        GameSettings::DestroyInstance();
        engine::Resources::Register(GameSettings::RESOURCE_NAME, [cars](const engine::InstantiateContext&) {
            engine::GameObject* root = engine::GameObject::Create("GameSettings");
            auto* settings = root->AddComponent<GameSettings>();
            // The amount one watched credits video adds; the credits test expects a balance of 0
            // to become 300.
            settings->_creditsByRewardedVideo = 300;
            int order = 0;
            for (const CatalogueCar& car : cars) {
                auto entry = std::make_shared<GameSettings::CarGameSetting>();
                entry->name = car.name;
                // Orders follow the list and start at 1, so in the default catalogue Hatch is 1
                // and Coupe is 6.
                entry->garageOrder = ++order;
                entry->credits = car.credits;
                entry->isPoliceCar = car.police;
                entry->selectable = car.selectable;
                // Free cars start locked as well; a test that needs an owned car calls Own first.
                entry->defaultState = CarGameState::Locked;
                settings->carSettings.push_back(entry);
            }
            return root;
        });
    }

    // Builds the carousel item template with its button and badges wired by hand, as a prefab
    // would have them.
    static engine::GameObject* BuildItem() {
        engine::GameObject* root = engine::GameObject::Create("Item");
        auto* rect = root->AddComponent<engine::RectTransform>();
        // Both anchors and the pivot sit at the left edge, half way up, so an item's x is the
        // distance of its left side from the start of the row.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 0.5f};
        rect->sizeDelta = {kItemWidth, 100.0f};
        root->AddComponent<engine::Image>();
        auto* button = root->AddComponent<engine::Button>();
        auto* item = root->AddComponent<GarageCarouselItem>();
        item->btn = button;
        auto badge = [root](const char* name) {
            return engine::UiFactory::CreateImage(root->transform(), name);
        };
        item->selectedMarker = badge("Marker");
        item->locked = badge("Locked");
        item->canUnlock = badge("CanUnlock");
        item->reward = badge("Reward");
        item->share = badge("Share");
        item->selectable = badge("Selectable");
        item->thumbnail = badge("Thumbnail");
        item->selectedMarker->gameObject()->SetActive(false);
        // The template is handed out inactive, so it does not appear as an item in its own right.
        root->SetActive(false);
        return root;
    }

    /// Marks `name` unlocked the way buying does (its marker and its catalogue state).
    static void Own(const char* name) { ASSERT_TRUE(GameSettings::UnlockCar(name)); }

    /// A garage opened with `params` in a single-scene load; its first frame has run.
    Garage* OpenGarage(const GarageScene& params, const std::function<void(Garage&)>& configure = {}) {
        // The garage object is never given the request directly, so this must be written before
        // the object is activated below.
        AppConst::garageScene() = params;
        engine::Canvas* canvas = engine::UiFactory::CreateCanvas("GarageCanvas");
        engine::Transform* ui = canvas->transform();
        engine::GameObject* object = MakeObject("Garage");
        // The object stays inactive while its fields are filled, so that its start-up code meets
        // complete references when it is activated.
        object->SetActive(false);
        auto* garage = object->AddComponent<Garage>();
        garage->spawnTransform = MakeObject("Spot")->transform();
        // The height of 2 is there to be ignored: a test expects the display car at x 3 but at
        // height 0.
        garage->spawnTransform->SetPosition({3.0f, 2.0f, 4.0f});
        // Makes one display object for each catalogue car, the unselectable Van included, named
        // exactly like the car.
        for (const auto& car : GameSettings::GetCarSettings()) {
            garage->cars.emplace_back(MakeObject(car->name));
        }
        engine::ScrollRect* scroll = engine::UiFactory::CreateScrollView(ui, "Carousel");
        scroll->GetComponent<engine::RectTransform>()->sizeDelta = {kViewWidth, 120.0f};
        engine::RectTransform* content = scroll->content.Get();
        // The content hangs from the left edge and stretches over the view's height. With equal x
        // anchors, sizeDelta.x is its plain width, which starts at 0.
        content->anchorMin = {0.0f, 0.0f};
        content->anchorMax = {0.0f, 1.0f};
        content->pivot = {0.0f, 0.5f};
        content->sizeDelta = {0.0f, 0.0f};
        scroll->vertical = false;
        // Without inertia no leftover movement shifts the row between frames, so tests can compare
        // scroll positions with expected numbers.
        scroll->inertia = false;
        garage->carouselScrollRect = scroll;
        engine::GameObject* item = engine::Instantiate(engine::Resources::Load(kItemTemplate), content->transform(), false);
        garage->garageCarouselItemTemplate = item->GetComponent<GarageCarouselItem>();
        garage->selectButton = engine::UiFactory::CreateButton(ui, "Select");
        garage->playButton = engine::UiFactory::CreateButton(ui, "Play");
        garage->unlockButton = engine::UiFactory::CreateButton(ui, "Unlock");
        garage->testCarButton = engine::UiFactory::CreateButton(ui, "TestCar");
        garage->giftButton = engine::UiFactory::CreateButton(ui, "Gift");
        garage->giftRewardedVideoButton = engine::UiFactory::CreateButton(ui, "GiftVideo");
        garage->creditsText = engine::UiFactory::CreateText(ui, "Credits");
        garage->carCredits = engine::UiFactory::CreateText(ui, "Price");
        garage->carPricePanel = engine::UiFactory::CreateRect(ui, "PricePanel")->gameObject();
        garage->noticeText = engine::UiFactory::CreateText(ui, "Notice");
        // Each garage gets a fresh provider. The fixture shares ownership, so a test can change
        // its flags while the garage is open.
        advertising = std::make_shared<ScriptedAdvertising>();
        garage->advertising = advertising;
        // The last chance to change a field before the garage starts; the default empty function
        // is skipped.
        if (configure) {
            configure(*garage);
        }
        object->SetActive(true);
        Step(2);
        return garage;
    }

    static GarageScene Params(GarageScene::GarageMode mode, bool play = false,
                              AppConst::GameMode gameMode = AppConst::GameMode::None) {
        GarageScene params;
        params.garageMode = mode;
        params.play = play;
        params.gameMode = gameMode;
        return params;
    }

    static std::vector<std::string> Names(const Garage& garage) {
        std::vector<std::string> names;
        for (const auto& car : garage.carSettings) {
            names.push_back(car->name);
        }
        return names;
    }

    // Reads the object's own active flag, so a component under an inactive parent still counts as
    // shown. Null counts as not shown.
    static bool Shown(const engine::Component* component) {
        return component != nullptr && component->gameObject()->activeSelf();
    }

    // Gives an empty name when no car is selected, so a comparison fails cleanly instead of
    // dereferencing null.
    static std::string ShownCar(const Garage& garage) {
        return garage.selectedCarSetting ? garage.selectedCarSetting->name : std::string();
    }

    // Null until OpenGarage runs, and replaced by each further call.
    std::shared_ptr<ScriptedAdvertising> advertising;
};

}  // namespace game::testing
