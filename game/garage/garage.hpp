#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/core/app_const.hpp"
#include "game/core/garage_scene.hpp"
#include "game/garage/garage_car_thumbs.hpp"
#include "game/settings/game_settings.hpp"

namespace engine {
class AudioSource;
class Button;
class EventSystem;
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

namespace game {

class Advertising;
class GarageCarouselItem;

/// The garage screen: the carousel of the catalogue's cars, the chosen car turning on the
/// display spot, buying locked cars with credits, the video gift car, test drives and the
/// choice of the car to play. Opened through `AppConst::garageScene()`; one per garage scene.
///
/// A car counts as unlocked here when the plain integer entry named after it (its unlock
/// marker) is 1, whatever its catalogue state says. The carousel's parts (`garageCarouselItem-
/// Template`, `carouselScrollRect`) and the display objects (`cars`, one per catalogue car, named
/// like it) come from the scene. The shown car turns at `turnSpeed` about the vertical axis.
/// Keys and gamepad: left/right (arrows, d-pad, shoulders) step through the carousel and wrap
/// around at its ends; Return/A selects or plays, T/X test-drives, U/Y buys, Escape/B cancels.
class Garage : public engine::Behaviour {
public:
    /// Which cars the garage offers.
    using GarageMode = GarageScene::GarageMode;

    /// Hours between two share gifts.
    static constexpr int hoursBetweenShares = 4;
    /// Credits of the rate-us reward.
    static constexpr int rateUsCredits = 15000;
    /// Term of the notice shown when a video was asked for and none is ready.
    static constexpr const char* noVideoTerm = "NO_VIDEO_READY";

    /// The garage created while no other was alive; nullptr once it is destroyed with its scene.
    static Garage* instance();

    // ---- Scene references.

    /// The display spot: position (height ignored) and rotation of the shown car.
    engine::Ref<engine::Transform> spawnTransform;
    /// One display object per catalogue car, named exactly like the car.
    std::vector<engine::Ref<engine::GameObject>> cars;
    /// Objects deactivated when the garage runs inside another scene.
    std::vector<engine::Ref<engine::GameObject>> objectToSwitchAboutMode;
    engine::Ref<engine::GameObject> touchpad;
    engine::Ref<engine::GameObject> input;
    engine::Ref<engine::GameObject> eventSystem;
    /// Buttons.
    engine::Ref<engine::Button> selectButton;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> cancelButton;
    engine::Ref<engine::Button> giftButton;
    engine::Ref<engine::Button> testCarButton;
    engine::Ref<engine::Button> unlockButton;
    engine::Ref<engine::Button> giftShareButton;
    engine::Ref<engine::Button> giftRewardedVideoButton;
    engine::Ref<engine::Button> creditsRewardedVideoButton;
    /// The balance label, the price label and its panel, the car's name and the notice line.
    engine::Ref<engine::Text> creditsText;
    engine::Ref<engine::Text> carCredits;
    engine::Ref<engine::GameObject> carPricePanel;
    engine::Ref<engine::Text> carNameText;
    engine::Ref<engine::Text> noticeText;
    /// The horizontal scroll view and the item copied for each car.
    engine::Ref<engine::ScrollRect> carouselScrollRect;
    engine::Ref<GarageCarouselItem> garageCarouselItemTemplate;
    /// Sounds.
    engine::Ref<engine::AudioSource> creditsSound;
    engine::Ref<engine::AudioSource> unlockSound;

    // ---- Tuning.

    /// How many cars videos may win before video gifts stop.
    int rewardedVideoGiftCarLimit = 99;
    /// Turning speed of the shown car, degrees per second of game time.
    float turnSpeed = 20.0f;
    /// Seconds the notice line stays.
    float noticeSeconds = 3.0f;
    /// The rewarded videos (the video gift car and the credits video).
    std::shared_ptr<Advertising> advertising;

    // ---- Run-time state.

    /// The thumbnails loaded for the carousel.
    std::vector<GarageCarThumb> source;
    /// The catalogue entries shown, in catalogue order, and their items in the same order.
    std::vector<std::shared_ptr<GameSettings::CarGameSetting>> carSettings;
    std::vector<engine::Ref<GarageCarouselItem>> garageItems;
    /// The display object shown now.
    engine::Ref<engine::GameObject> currentCar;
    std::shared_ptr<GameSettings::CarGameSetting> selectedCarSetting;
    std::shared_ptr<GameSettings::CarGameSetting> rewardedVideoGiftCarSetting;
    std::shared_ptr<GameSettings::CarGameSetting> shareGiftCarSetting;
    engine::LoadSceneMode loadSceneMode = engine::LoadSceneMode::Single;
    GarageMode garageMode = GarageMode::Normal;
    bool play = false;
    AppConst::GameMode gameMode = AppConst::GameMode::None;
    /// The gift button may show: there is no video gift car, or it is not the shown car.
    bool mustShowGiftButton = false;
    /// The shown car is locked (its marker is not 1).
    bool flag = false;
    /// State of the shown car at the last SetControls.
    CarGameState currentState = CarGameState::Locked;

    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- Operations of the screen's controls (garage.cpp, garage_actions.cpp).

    /// Select or play button: stores the choice, then plays `gameMode` or goes back.
    void SelectCar();
    /// Back: to the menu (or, in a build without one, quits).
    void Cancel();
    /// Buys the shown car with credits; nothing when it is unlocked or too dear.
    void Unlock();
    /// Test-drives the shown car in a car test.
    void TestCar_OnClick();
    /// Shows the video gift car and its item.
    void OnClickGiftButton();
    /// Asks for a rewarded video to win the shown gift car; "no video ready" when none is.
    void WatchGiftVideo();
    /// Asks for a rewarded video that pays `GameSettings::creditsByRewardedVideo`.
    void WatchCreditsVideo();
    /// The rate-us modal's reward.
    void OnRateUs();
    /// Sharing a link wins nothing by itself.
    void ShareToUnlock() {}

    // ---- Reward handlers.

    /// The gift video ended (`success`: watched through): wins the shown car.
    void OnGiftRewardedVideoButtonEvent(bool success);
    /// The credits video ended: pays `creditsByRewardedVideo`.
    void OnCreditsRewardedVideoButtonEvent(bool success);
    /// A scheduled reward (daily share, invite or video) paid `reward` credits.
    void OnScheduledReward(int reward) { AddCredits(reward); }

    // ---- Called from other screens.

    /// Adds `value` credits (negative takes them; the balance stays ≥ 0), with the sound.
    void AddCredits(int value);
    /// Refreshes every control after a change of car, credits or gift state.
    void SetControls();
    /// The video gift car for a balance of `currCredits`, or none.
    void SetRewardedVideoCarSettings(int currCredits);
    /// The share gift car for a balance of `currCredits`, or none.
    void SetShareGiftCarSettings(int currCredits);
    /// Builds the carousel items of `carSettings`.
    void InitCarousel();
    /// Scrolls to item number (count − cnt).
    void SlideCarouselToIndexFromBack(int cnt);

    /// Shows the display object of `name` at the spot and makes it `selectedCarSetting`.
    void SetCurrentSelectedCar(std::string_view name);
    /// Marks item `index` (clearing the others), shows its car, scrolls to it and refreshes.
    void SelectItem(int index);
    /// Steps `delta` items through the carousel from the marked one, wrapping around its ends.
    void StepCarousel(int delta);
    /// Index of the marked item; -1 when none is.
    [[nodiscard]] int MarkedItem() const;

    /// Whether a share gift may be given now (more than `hoursBetweenShares` after the last).
    [[nodiscard]] static bool CanShare();
    /// Whether the car's unlock marker is 1.
    [[nodiscard]] static bool IsUnlocked(const GameSettings::CarGameSetting& car);
    /// The catalogue entries a garage in `mode` lists, in catalogue order.
    [[nodiscard]] static std::vector<std::shared_ptr<GameSettings::CarGameSetting>> CarsFor(GarageMode mode);

private:
    [[nodiscard]] std::shared_ptr<GameSettings::CarGameSetting> ChooseFirstCar();
    void UpdateGarageCarouselItem(int credits);
    void UnlockByGifts(bool isRewardedVideo);
    void ScrollTo(int index);
    static void StandOnFloor(engine::GameObject& car);
    void ShowNotice(const std::string& text);
    // Plays a rewarded video when one is ready (else the "no video" notice) and hands its outcome
    // to `onFinished` while the garage still exists.
    void WatchVideo(void (Garage::*onFinished)(bool));
    void ReadKeys();
    void KeepFocus();
    [[nodiscard]] engine::EventSystem* OwnEventSystem() const;
    void LeaveToMenu();
    void RefreshGiftButton();
    void PlaySound(const engine::Ref<engine::AudioSource>& sound, float delay);

    bool firstFrameDone_ = false;
    bool giftButtonInteractable_ = false;
    float noticeUntil_ = 0.0f;
    static inline engine::Ref<Garage> instance_;
};

}  // namespace game
