/*
 * Drives the main menu: prepares its windows and banner, then turns button presses into scene
 * changes, panels and credit updates. The single-player modes ask for an interstitial and go
 * through the three-argument GoToGarage, which writes the shared AppConst::garageScene() and loads
 * the garage from it. Multiplayer takes that path only while the player has no car. Awake has to
 * run before Start, because it creates the banner that Start asks to show. Windows, labels and the
 * ad wrapper are looked up at each use, and a missing one is skipped.
 */
#include "game/menu/menu.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/text/number_format.hpp"
#include "engine/ui/text.hpp"
#include "game/core/game_scene.hpp"
#include "game/menu/leaderboards_modal_panel.hpp"
#include "game/online/advertising.hpp"
#include "game/online/advertising_wrapper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/ui/localization_helper.hpp"
#include "game/ui/options_panel.hpp"
#include "game/ui/rate_us_modal.hpp"
#include "game/util/common_helper.hpp"
#include "game/util/math_helper.hpp"

namespace game {

using GarageMode = GarageScene::GarageMode;
using GameMode = AppConst::GameMode;

void Menu::Awake() {
    // A provider set beforehand is kept. Advertising::Default also calls
    // AdvertisingWrapper::Ensure, so this step comes before the wrapper lookup that creates the
    // banner.
    if (!advertising) {
        advertising = Advertising::Default();
    }
    if (RateUsModal* modal = rateUsModal.Get()) {
        modal->Close();
    }
    if (OptionsPanel* options = optionsPanel.Get()) {
        options->Close();
        options->UpdateGraphicsQualityToggleTooltip();
    }
    if (engine::GameObject* update = updateVersionButton.Get()) {
        update->SetActive(false);
    }
    if (LeaderboardsModalPanel* leaderboards = leaderboardsModalPanel.Get()) {
        leaderboards->Close();
    }
    if (AdvertisingWrapper* ads = AdvertisingWrapper::instance()) {
        ads->CreateBannerAd();
    }
    RefreshCredits();
}

void Menu::Start() {
    if (PlayerPrefsObject::showRateUs(kRateUsFrequency)) {
        if (RateUsModal* modal = rateUsModal.Get()) {
            modal->Show();
        }
    }
    // Counts the request, not the result: it goes up even when no wrapper exists to show a banner.
    ++banners_;
    if (AdvertisingWrapper* ads = AdvertisingWrapper::instance()) {
        ads->ShowBanner();
    }
}

void Menu::ShowStaticAd() {
    ++interstitials_;
    if (AdvertisingWrapper* ads = AdvertisingWrapper::instance()) {
        ads->ShowStaticAdd();
    }
}

void Menu::PlayPoliceMode() {
    ShowStaticAd();
    GoToGarage(GarageMode::Police, GameMode::Police, false);
}

void Menu::PlayThiefMode() {
    ShowStaticAd();
    GoToGarage(GarageMode::Civil, GameMode::Thief, false);
}

void Menu::PlayChallengeMode() {
    ShowStaticAd();
    GoToGarage(GarageMode::Normal, GameMode::Challenge, false);
}

void Menu::PlayCarTestMode() {
    ShowStaticAd();
    GoToGarage(GarageMode::Normal, GameMode::CarTest, false);
}

void Menu::PlayMultiplayerMode() {
    // The garage is the fallback here because the game scene needs a car. Neither branch asks for
    // an interstitial, unlike the other modes.
    if (!GameSettings::HasCar()) {
        GoToGarage(GarageMode::Normal, GameMode::Multiplayer, false);
        return;
    }
    if (!engine::SceneManager::IsRegistered(GameScene::SCENE_NAME)) {
        engine::LogWarn("Menu: this build has no scene \"{}\"; staying in the menu", GameScene::SCENE_NAME);
        return;
    }
    GameScene::LoadSceneAsync(GameMode::Multiplayer, nullptr, true);
}

void Menu::GoToGarage() { GoToGarage(GarageMode::Normal, GameMode::None, false); }

void Menu::GoToGarageToGift() { GoToGarage(GarageMode::Normal, GameMode::None, true); }

bool Menu::GoToGarage(GarageMode garageMode, GameMode gameMode, bool toGift) {
    GarageScene params;
    params.garageMode = garageMode;
    // A mode to play wins over the gift: with a mode other than None, `toGift` is ignored and the
    // field keeps its default. With None, `play` and `gameMode` keep theirs.
    if (gameMode != GameMode::None) {
        params.play = true;
        params.gameMode = gameMode;
    } else {
        params.toGift = toGift;
    }
    // Stored ahead of the scene check, so the parameters are replaced even when the method returns
    // false. The load below runs on this stored object, not on the local copy.
    AppConst::garageScene() = params;
    if (!engine::SceneManager::IsRegistered(GarageScene::SCENE_NAME)) {
        engine::LogWarn("Menu: this build has no scene \"{}\" (mode '{}'); staying in the menu",
                        GarageScene::SCENE_NAME, AppConst::GameModeName(gameMode));
        return false;
    }
    engine::LogInfo("Menu: to the garage (garage mode {}, play '{}')", static_cast<int>(garageMode),
                    AppConst::GameModeName(gameMode));
    AppConst::garageScene().LoadSceneAsync(true);
    return true;
}

void Menu::ShowOptionsPanel() {
    if (OptionsPanel* options = optionsPanel.Get()) {
        options->Show();
    }
}

void Menu::ShowLeaderboardsPanel() {
    if (LeaderboardsModalPanel* leaderboards = leaderboardsModalPanel.Get()) {
        leaderboards->Show();
    }
}

void Menu::UpdateVersion() { CommonHelper::OpenURL(CommonHelper::googlePlayStoreAppDeepLink()); }

void Menu::Quit() { engine::Application::Quit(); }

void Menu::AddCredits(int value) {
    // The sum stops at the limit of int instead of wrapping, so a large award cannot turn a high
    // balance negative. It is stored before the refresh, which reads the balance back from the
    // preferences.
    PlayerPrefsObject::credits(MathHelper::SaturatingAdd(PlayerPrefsObject::credits(), value));
    RefreshCredits();
    // A sound still playing is left to finish, so awards in quick succession do not restart it.
    if (engine::AudioSource* sound = creditsSound.Get(); sound != nullptr && !sound->isPlaying()) {
        sound->Play();
    }
}

void Menu::RefreshCredits() {
    if (engine::Text* text = creditsText.Get()) {
        // "N0" groups the digits without decimals in the player's culture: 1234567 reads 1,234,567
        // in English.
        text->text = engine::FormatValue(PlayerPrefsObject::credits(), "N0", LocalizationHelper::cultureInfo());
    }
}

}  // namespace game
