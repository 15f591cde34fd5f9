/*
 * Runs the garage screen frame by frame and carries out its buying, gift, video and test-drive
 * actions. Update turns the shown car and, when the garage is a scene of its own, refreshes the
 * gift button, then the focus, then reads the keys, which call the same operations as the screen's
 * controls. Those operations work on selectedCarSetting and leave quietly when it is empty.
 * Purchases and rewards store their result first and then reach SetControls, so the buttons are
 * refreshed from the new balance and car state.
 */
#include "game/garage/garage.hpp"
#include "game/online/advertising_wrapper.hpp"
#include "game/online/banner_clearance.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/gamepad_button.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/core/game_scene.hpp"
#include "game/core/menu_scene.hpp"
#include "game/garage/garage_carousel_item.hpp"
#include "game/online/advertising.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/ui/localization_helper.hpp"

namespace game {
namespace {

// A button counts only when it exists, is interactable and is active along with its parents, so a
// key cannot trigger an action whose button is hidden or greyed out.
bool Usable(const engine::Ref<engine::Button>& ref) {
    const engine::Button* button = ref.Get();
    return button != nullptr && button->interactable && button->gameObject()->activeInHierarchy();
}

bool Pressed(engine::KeyCode key, engine::GamepadButton pad) {
    return engine::Input::GetKeyDown(key) || engine::Input::GetGamepadButtonDown(pad);
}

}  // namespace

void Garage::Update() {
    // The banner shares the top centre with the car's name and price; the menu and the pause
    // panel show it again on their first frame.
    if (BannerClearance::BannerShown()) {
        AdvertisingWrapper::instance()->HideBanner();
    }
    // Until the first-frame flag is set, the car does not turn, keys are ignored and a notice does
    // not expire; only the banner is handled above.
    if (!firstFrameDone_) {
        return;
    }
    // The angle grows with game time: at 20 degrees per second, a frame of 0.05 s turns the car by
    // 1 degree, and a full turn takes 18 s.
    if (engine::GameObject* car = currentCar.Get()) {
        car->transform()->Rotate(engine::Vector3{0.0f, turnSpeed * engine::Time::deltaTime, 0.0f});
    }
    // Loaded into another scene, the garage leaves gift button, focus and keys alone here. The
    // order matters: KeepFocus runs after the gift button may have gone off, and ReadKeys then
    // sees the focus it settled.
    if (loadSceneMode == engine::LoadSceneMode::Single) {
        RefreshGiftButton();
        KeepFocus();
        ReadKeys();
    }
    if (engine::Text* notice = noticeText.Get(); notice != nullptr && notice->gameObject()->activeSelf() &&
                                                 engine::Time::unscaledTime >= noticeUntil_) {
        notice->gameObject()->SetActive(false);
    }
}

void Garage::RefreshGiftButton() {
    engine::Button* gift = giftButton.Get();
    if (gift == nullptr) {
        return;
    }
    // Needs a gift car of either kind as well as mustShowGiftButton, which is also true when there
    // is no video gift car at all.
    const bool interactable = (rewardedVideoGiftCarSetting || shareGiftCarSetting) && mustShowGiftButton;
    // Written only on a change, as this runs every frame.
    if (gift->interactable != interactable) {
        gift->interactable = interactable;
    }
}

engine::EventSystem* Garage::OwnEventSystem() const {
    engine::GameObject* own = eventSystem.Get();
    return own != nullptr ? own->GetComponent<engine::EventSystem>() : nullptr;
}

// The keys' focus stays on a control that answers: when the focused one is gone or off (the car
// changed, the unlock went through), Play or Select when the shown car can be taken, else Unlock.
void Garage::KeepFocus() {
    engine::EventSystem* events = OwnEventSystem();
    // While a navigation root is set, the focus stays as it is, so it is not pulled back to the
    // garage's buttons behind the panel.
    if (events == nullptr || events->navigationRoot.Get() != nullptr) {
        return;
    }
    const engine::GameObject* focused = events->currentSelectedGameObject();
    const engine::Selectable* selectable = focused != nullptr ? focused->GetComponent<engine::Selectable>() : nullptr;
    if (selectable != nullptr && selectable->isActiveAndEnabled() && selectable->IsInteractable()) {
        return;
    }
    for (const engine::Ref<engine::Button>* candidate : {play ? &playButton : &selectButton, &unlockButton}) {
        if (Usable(*candidate)) {
            events->SetSelectedGameObject(candidate->Get()->gameObject());
            return;
        }
    }
}

void Garage::ReadKeys() {
    using engine::GamepadButton;
    using engine::KeyCode;
    const engine::EventSystem* events = engine::EventSystem::current();
    // A panel in front (an advertisement) has the keys to itself.
    if (events != nullptr && events->navigationRoot.Get() != nullptr) {
        return;
    }
    const bool focused = events != nullptr && events->currentSelectedGameObject() != nullptr;
    // One chain of else-ifs, so a frame performs at most one action; stepping comes first, and
    // Cancel is reached only if none of the keys above it was taken.
    if (engine::Input::GetKeyDown(KeyCode::RightArrow) || engine::Input::GetGamepadButtonDown(GamepadButton::DpadRight) ||
        engine::Input::GetGamepadButtonDown(GamepadButton::RightShoulder)) {
        StepCarousel(1);
    } else if (engine::Input::GetKeyDown(KeyCode::LeftArrow) ||
               engine::Input::GetGamepadButtonDown(GamepadButton::DpadLeft) ||
               engine::Input::GetGamepadButtonDown(GamepadButton::LeftShoulder)) {
        StepCarousel(-1);
    } else if (!focused && Pressed(KeyCode::Return, GamepadButton::A)) {
        // With a control focused, Enter and A are its click (the event system).
        if (Usable(play ? playButton : selectButton)) {
            SelectCar();
        }
    } else if (Pressed(KeyCode::U, GamepadButton::Y)) {
        if (Usable(unlockButton)) {
            Unlock();
        }
    } else if (Pressed(KeyCode::T, GamepadButton::X)) {
        if (Usable(testCarButton)) {
            TestCar_OnClick();
        }
    } else if (Pressed(KeyCode::Escape, GamepadButton::B)) {
        Cancel();
    }
}

void Garage::PlaySound(const engine::Ref<engine::AudioSource>& sound, float delay) {
    engine::AudioSource* source = sound.Get();
    // A sound still playing is not restarted, so quick repeats are heard once.
    if (source == nullptr || source->isPlaying()) {
        return;
    }
    if (delay > 0.0f) {
        source->PlayDelayed(delay);
    } else {
        source->Play();
    }
}

void Garage::Unlock() {
    engine::LogDebug("CaruNLOCKED");
    engine::LogDebug("Checkflag{}", flag);
    if (!selectedCarSetting) {
        return;
    }
    // Kept in a local because selectedCarSetting is replaced below, before the price is logged and
    // charged. A balance equal to the price is enough: 5000 credits buy a car for 5000 and leave
    // 0.
    const int price = selectedCarSetting->credits;
    if (IsUnlocked(*selectedCarSetting) || PlayerPrefsObject::credits() < price) {
        return;
    }
    engine::LogDebug("CaruNLOCKED1");
    const GameSettings::CarSettingResult unlocked = GameSettings::UnlockCar(selectedCarSetting->name);
    // Two levels are checked: the result may hold an error, or succeed with an empty entry. Either
    // way nothing is charged.
    if (!unlocked || !*unlocked) {
        engine::LogWarn("garage: '{}' could not be unlocked: {}", selectedCarSetting->name,
                        unlocked ? std::string("no entry") : unlocked.error());
        return;
    }
    selectedCarSetting = *unlocked;
    engine::LogDebug("CaruNLOCKED2{}", static_cast<int>(selectedCarSetting->currentState));
    // Credits are taken only once the returned entry reports the car as unlocked. The one-second
    // delay lets the credits sound, which AddCredits starts at once, be heard first.
    if (selectedCarSetting->currentState == CarGameState::Unlocked) {
        engine::LogInfo("garage: bought '{}' for {} credits", selectedCarSetting->name, price);
        PlaySound(unlockSound, 1.0f);
        PlayerPrefsObject::rewardedVideoGiftCarCnt(0);
        AddCredits(-price);
    }
}

// Gives the selected car without taking credits. The test is on the entry's catalogue state,
// whereas Unlock goes by the marker.
void Garage::UnlockByGifts(bool isRewardedVideo) {
    if (!selectedCarSetting || selectedCarSetting->currentState != CarGameState::Locked) {
        return;
    }
    const GameSettings::CarSettingResult unlocked = GameSettings::UnlockCar(selectedCarSetting->name);
    if (unlocked && *unlocked) {
        selectedCarSetting = *unlocked;
        if (selectedCarSetting->currentState == CarGameState::Unlocked) {
            PlaySound(unlockSound, 0.0f);
        }
    }
    // A video win raises the count, for example from 2 to 3; a gift of another kind sets it back
    // to 0, as a purchase does.
    PlayerPrefsObject::rewardedVideoGiftCarCnt(isRewardedVideo ? PlayerPrefsObject::rewardedVideoGiftCarCnt() + 1 : 0);
    SetControls();
}

void Garage::AddCredits(int value) {
    PlayerPrefsObject::credits(PlayerPrefsObject::credits() + value);
    PlaySound(creditsSound, 0.0f);
    SetControls();
}

void Garage::OnGiftRewardedVideoButtonEvent(bool success) {
    if (success) {
        UnlockByGifts(true);
    }
}

void Garage::OnCreditsRewardedVideoButtonEvent(bool success) {
    if (success) {
        // When the amount cannot be read it counts as 0, so the balance stays the same.
        AddCredits(GameSettings::creditsByRewardedVideo().value_or(0));
    }
}

void Garage::ShowNotice(const std::string& text) {
    engine::Text* notice = noticeText.Get();
    engine::LogInfo("garage: {}", text);
    if (notice == nullptr) {
        return;
    }
    notice->text = text;
    notice->gameObject()->SetActive(true);
    // Unscaled time keeps the notice running out even if game time is stopped. Shown at 100 s with
    // noticeSeconds at 3, it goes on the first Update from 103 s; a newer notice replaces the text
    // and restarts the wait.
    noticeUntil_ = engine::Time::unscaledTime + noticeSeconds;
}

void Garage::WatchVideo(void (Garage::*onFinished)(bool)) {
    Advertising* ads = advertising.get();
    if (ads == nullptr || !ads->IsRewardedVideoReady()) {
        ShowNotice(LocalizationHelper::GetTermTranslation(noVideoTerm));
        return;
    }
    // The callback holds a Ref instead of the bare pointer, because the video may end after the
    // garage is destroyed; the outcome is then dropped.
    engine::Ref<Garage> self(this);
    ads->ShowRewardedVideo([self, onFinished](bool success) {
        if (Garage* garage = self.Get()) {
            (garage->*onFinished)(success);
        }
    });
}

void Garage::WatchGiftVideo() { WatchVideo(&Garage::OnGiftRewardedVideoButtonEvent); }

void Garage::WatchCreditsVideo() { WatchVideo(&Garage::OnCreditsRewardedVideoButtonEvent); }

void Garage::OnRateUs() { AddCredits(rateUsCredits); }

void Garage::OnClickGiftButton() {
    if (!rewardedVideoGiftCarSetting) {
        return;
    }
    // A copy, so the name stays valid even if selecting the car replaces the gift setting.
    const std::string name = rewardedVideoGiftCarSetting->name;
    for (std::size_t i = 0; i < garageItems.size(); ++i) {
        const GarageCarouselItem* item = garageItems[i].Get();
        if (item != nullptr && item->gameObject()->name == name) {
            SelectItem(static_cast<int>(i));
            return;
        }
    }
    // Without a carousel item for the car, it is shown directly; SelectItem would have refreshed
    // the controls, so that is done here.
    SetCurrentSelectedCar(name);
    SetControls();
}

void Garage::SelectCar() {
    if (!selectedCarSetting) {
        return;
    }
    const std::string& name = selectedCarSetting->name;
    PlayerPrefsObject::selectedCar(name);
    // Besides the overall choice, the last police car and the last civil car are remembered
    // separately, so choosing one kind leaves the other's entry untouched.
    if (selectedCarSetting->isPoliceCar) {
        PlayerPrefsObject::selectedPoliceCar(name);
    } else {
        PlayerPrefsObject::selectedCivilCar(name);
    }
    engine::LogInfo("garage: '{}' selected{}", name, play ? ", playing" : "");
    if (play) {
        GameScene::LoadSceneAsync(gameMode, nullptr, true);
    } else {
        LeaveToMenu();
    }
}

void Garage::Cancel() { LeaveToMenu(); }

void Garage::LeaveToMenu() {
    // Checked first, so that a build lacking the menu scene quits instead of asking for a scene
    // that is not registered.
    if (!engine::SceneManager::IsRegistered(MenuScene::SCENE_NAME)) {
        // Opened straight from the launcher in a build without a menu: back ends the game.
        engine::LogInfo("garage: no menu scene to go back to; quitting");
        engine::Application::Quit();
        return;
    }
    MenuScene::LoadSceneAsync(false, true);
}

void Garage::TestCar_OnClick() {
    if (!selectedCarSetting) {
        return;
    }
    engine::LogInfo("garage: test-driving '{}'", selectedCarSetting->name);
    // Passes the car itself to the test, so a locked car can be driven without being stored as the
    // player's choice.
    GameScene::LoadSceneAsync(AppConst::GameMode::CarTest, selectedCarSetting, true);
}

}  // namespace game
