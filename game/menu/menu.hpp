#pragma once

#include <memory>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "game/core/app_const.hpp"
#include "game/core/garage_scene.hpp"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class Advertising;
class LeaderboardsModalPanel;
class OptionsPanel;
class RateUsModal;

/// The main menu: every mode is played through the garage, where the car is chosen (thief
/// offers civil cars, police police cars, the others every car; multiplayer goes straight to
/// the game when the player owns a car), and the options, leaderboards, store page and quit.
/// The scene wires its buttons to the handlers.
///
/// Advertising: the menu makes and shows the process's banner (AdvertisingWrapper) and shows an
/// interstitial, when one is ready, before a mode; both requests are counted.
class Menu : public engine::Behaviour {
public:
    /// Every fifth menu visit asks for a rating, until the player has rated.
    static constexpr int kRateUsFrequency = 5;

    engine::Ref<RateUsModal> rateUsModal;
    engine::Ref<engine::Text> creditsText;
    engine::Ref<engine::AudioSource> creditsSound;
    engine::Ref<OptionsPanel> optionsPanel;
    engine::Ref<LeaderboardsModalPanel> leaderboardsModalPanel;
    engine::Ref<engine::GameObject> updateVersionButton;
    engine::Ref<engine::Transform> spawnTransform;
    engine::Ref<engine::Button> removeAdsRewardedVideoButton;
    engine::Ref<engine::GameObject> giftButton;
    /// The advertising provider.
    std::shared_ptr<Advertising> advertising;

    /// The creation step: closes the rate-us window, options and leaderboards, hides the
    /// update button, sets the quality text and creates the banner.
    void Awake() override;
    /// First frame: the rate-us window when its counter says so, then the banner.
    void Start() override;

    /// Interstitial, then the garage offering police cars to play police mode.
    void PlayPoliceMode();
    /// Interstitial, then the garage offering civil cars to play thief mode.
    void PlayThiefMode();
    /// Interstitial, then the garage offering every car to play challenge mode.
    void PlayChallengeMode();
    /// Interstitial, then the garage offering every car to test one.
    void PlayCarTestMode();
    /// With an owned car the game scene in multiplayer at once; otherwise the garage first.
    void PlayMultiplayerMode();
    /// The garage with every car, nothing to play.
    void GoToGarage();
    /// The garage with every car, opened on the gift.
    void GoToGarageToGift();
    /// Opens the options panel.
    void ShowOptionsPanel();
    /// Opens the leaderboards panel.
    void ShowLeaderboardsPanel();
    /// Opens this game's store page.
    void UpdateVersion();
    /// Quits the game.
    void Quit();
    /// Adds `value` credits to the stored balance, refreshes the label, plays the credits sound.
    void AddCredits(int value);

    /// Stores the garage parameters for `garageMode` (to play `gameMode` unless None, else
    /// opened on the gift when `toGift`) and loads the garage behind the loading panel. A build
    /// without the garage scene keeps the parameters, logs and stays; returns whether the load
    /// was requested.
    bool GoToGarage(GarageScene::GarageMode garageMode, AppConst::GameMode gameMode, bool toGift);

    /// Interstitials asked for so far.
    [[nodiscard]] int interstitialsRequested() const { return interstitials_; }
    /// Banner shows asked for so far.
    [[nodiscard]] int bannersShown() const { return banners_; }

private:
    void ShowStaticAd();
    void RefreshCredits();

    int interstitials_ = 0;
    int banners_ = 0;
};

}  // namespace game
