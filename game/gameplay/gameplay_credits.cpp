/*
 * Changes the player's credits during play, shows the result on screen and puts car markers on the
 * minimap. The coin handlers look up an amount, build a message and pass both to SetCredits, which
 * adds the amount to creditsAccum, stores progress and rewrites the balance text. When a message
 * is wanted, it takes the place of the balance until a timeout swaps them back. The marker code
 * uses none of this credit state.
 */
#include "game/gameplay/gameplay.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/text/number_format.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/text.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/ui/localization_helper.hpp"
#include "game/ui/map.hpp"
#include "game/ui/map_marker.hpp"
#include "game/util/common_helper.hpp"
#include "game/util/game_object_helper.hpp"
#include "game/vehicle/car.hpp"

namespace game {

namespace {

// Seconds of game time a credit message replaces the balance.
constexpr float kCreditMessageSeconds = 5.0f;

// "{term} +{amount}" with the coin's translated name, first letter upper-cased.
std::string CoinMessage(std::string_view term, int amount) {
    const std::string name = LocalizationHelper::GetTermTranslation(term, LocalizationHelper::Modifier::ToUpperFirst);
    return engine::Format(Gameplay::coinMessageFormat, name, amount);
}

}  // namespace

void Gameplay::SetCredits(int earnedCredits, const std::optional<std::string>& infoText, engine::Color infoColor,
                          bool showPanelAndPlaySound) {
    // Held in 0..(INT_MAX - saved balance): a loss never takes back more than was earned since
    // the save, and a gain at the top of the range keeps the balance instead of wrapping it.
    const std::int64_t headroom = std::int64_t{std::numeric_limits<int>::max()} - std::max(currentCredits, 0);
    // The sum is taken in 64 bits so that it can't wrap before the clamp. With 30 accumulated, a
    // change of -50 gives 0; with a saved balance 10 below INT_MAX, a gain of 50 gives 10.
    // Counting a negative saved balance as 0 keeps the upper limit within int.
    creditsAccum =
        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{creditsAccum} + earnedCredits, 0, headroom));
    engine::LogDebug("Accout{}", creditsAccum);
    const int balance = Balance();
    StoreProgressUnlessWaiting();
    engine::Text* balanceText = creditsText.Get();
    if (balanceText != nullptr) {
        // Written even while a message hides this text, so the figure is current when the timeout
        // shows it again.
        balanceText->text = engine::FormatValue(balance, "N0", LocalizationHelper::cultureInfo());
    }
    if (!showPanelAndPlaySound) {
        return;
    }
    engine::Text* message = creditsInfoText.Get();
    if (message != nullptr) {
        message->text = infoText.value_or(std::string());
        message->color = infoColor;
        GameObjectHelper::Activate(*message, true);
    }
    // A sound still playing is left to finish, so coins picked up in quick succession don't
    // restart it.
    if (engine::AudioSource* sound = creditsAudio.Get(); sound != nullptr && !sound->isPlaying()) {
        sound->Play();
    }
    if (balanceText != nullptr) {
        GameObjectHelper::Activate(*balanceText, false);
    }
    // The callback fetches both texts again instead of keeping the pointers from above, since
    // either may be gone when the delay ends.
    CommonHelper::SetTimeout(
        *this,
        [this] {
            if (engine::Text* shown = creditsInfoText.Get()) {
                GameObjectHelper::Activate(*shown, false);
            }
            if (engine::Text* restored = creditsText.Get()) {
                GameObjectHelper::Activate(*restored, true);
            }
        },
        kCreditMessageSeconds);
}

void Gameplay::Addamount() {
    // A missing setting counts as 0: the message and sound still come, but nothing is added.
    const int amount = GameSettings::creditsByCollectableItemGold().value_or(0);
    SetCredits(amount, CoinMessage("GOLD_COIN", amount), creditsPositiveColor, true);
}

void Gameplay::GoldCollectablesGroup_OnPickUp(CollectableGroup* group, CollectableItem* item) {
    (void)group;
    (void)item;
    const int amount = GameSettings::creditsByCollectableItemGold().value_or(0);
    SetCredits(amount, CoinMessage("GOLD_COIN", amount), creditsPositiveColor, true);
}

void Gameplay::SilverCollectablesGroup_OnPickUp(CollectableGroup* group, CollectableItem* item) {
    (void)group;
    (void)item;
    const int amount = GameSettings::creditsByCollectableItemSilver().value_or(0);
    SetCredits(amount, CoinMessage("SILVER_COIN", amount), creditsPositiveColor, true);
}

void Gameplay::AddMapMarker(Car& car, MarkerType markerType) {
    MapMarker* marker = car.mapMarker.Get();
    // The component search runs only when the car holds no marker reference; its result isn't
    // written back to the car here.
    if (marker == nullptr) {
        marker = car.GetComponent<MapMarker>();
    }
    if (marker == nullptr || !map) {
        engine::LogWarn("Gameplay: car '{}' gets no minimap marker (no marker component or no map)",
                        car.gameObject()->name);
        return;
    }
    engine::RectTransform* markerTemplate = nullptr;
    switch (markerType) {
        case MarkerType::Thief:
            markerTemplate = thiefCarMarker.Get();
            break;
        case MarkerType::Police:
            markerTemplate = policeCarMarker.Get();
            break;
        case MarkerType::Player:
            markerTemplate = playerCarMarker.Get();
            break;
        // Any type not listed above gets the driver marker, so a new MarkerType needs its own case
        // to look different.
        default:
            markerTemplate = driverCarMarker.Get();
            break;
    }
    marker->IntantiateMarker(markerTemplate, map.Get(), false);
}

}  // namespace game
