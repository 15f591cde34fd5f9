/*
 * Keeps the player's credits as two sums in the session: the saved balance and what was earned
 * since. SetCredits changes only the earned part, Charge takes from it first and from the balance
 * after that, and Balance adds the two. Both changes end in Show, which stores progress, refreshes
 * the text and can replace the balance with a message for a while. Chase results, coins and
 * distance awards go through SetCredits.
 */
#include "game/gameplay/session_credits.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/math/mathf.hpp"
#include "engine/text/number_format.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/text.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/gameplay/session_metrics.hpp"
#include "game/ui/localization_helper.hpp"
#include "game/util/common_helper.hpp"
#include "game/util/game_object_helper.hpp"
#include "game/vehicle/car.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace game {

namespace {

// Seconds of game time a credit message replaces the balance.
constexpr float kCreditMessageSeconds = 5.0f;
constexpr double kHundredMetres = 100.0;
constexpr double kTenKilometres = 10000.0;

// "{term} +{amount}" with the coin's translated name, first letter upper-cased.
std::string CoinMessage(std::string_view term, int amount) {
    const std::string name =
        LocalizationHelper::GetTermTranslation(term, LocalizationHelper::Modifier::ToUpperFirst);
    return engine::Format(Gameplay::coinMessageFormat, name, amount);
}

// The first multiple of `step` at or above `distance`, m.
double NextMark(double distance, double step) {
    // 250 m with a step of 100 gives 300, and 300 gives 300 itself. A distance of 0 gives 0, which
    // AwardDistanceCredits reads as a mark not yet set.
    return step * std::ceil(distance / step);
}

}  // namespace

int SessionCredits::ClassFactor(const Car* playerCar) {
    const Car::CarClass carClass = playerCar != nullptr ? playerCar->carClass() : Car::CarClass::C;
    // Relies on the numeric order of CarClass: each step up in value lowers the factor by one.
    // Without a car, class C is assumed.
    return 3 - static_cast<int>(carClass);
}

SessionCredits::ChaseReward SessionCredits::ChaseRewardFor(int base, float opponentLevel,
                                                           const Car* playerCar) {
    // The level's share is rounded before the class factor is applied. A base of 100 at level 0.25
    // with factor 2 gives 25 * 2 = 50 bonus and 150 in total.
    const int bonus =
        engine::Mathf::RoundToInt(opponentLevel * static_cast<float>(base)) * ClassFactor(playerCar);
    return {base + bonus, bonus};
}

void SessionCredits::PayChaseResult(bool gain, int base) {
    const ChaseReward reward = ChaseRewardFor(base, session_.opponentLevel, session_.playerCar.Get());
    // Records the reward as computed; the limits in SetCredits may let less of it through.
    lastPayment_ = ChasePayment{gain, base, session_.opponentLevel, ClassFactor(session_.playerCar.Get()), reward};
    ++payments_;
    if (gain) {
        SetCredits(reward.total, engine::Format(Gameplay::gainMessageFormat, reward.total, reward.bonus),
                   session_.creditsPositiveColor, true);
    } else {
        // A loss uses the same formula, so it also grows with level and class.
        SetCredits(-reward.total, engine::Format(Gameplay::lossMessageFormat, reward.total, reward.bonus),
                   session_.creditsNegativeColor, true);
    }
}

void SessionCredits::SetCredits(int earnedCredits, const std::optional<std::string>& infoText,
                                engine::Color infoColor, bool showPanelAndPlaySound) {
    // Held in 0..(INT_MAX - saved balance): a loss never takes back more than was earned since
    // the save, and a gain at the top of the range keeps the balance instead of wrapping it.
    const std::int64_t headroom =
        std::int64_t{std::numeric_limits<int>::max()} - std::max(session_.currentCredits, 0);
    // With 50 earned, a loss of 80 leaves 0 earned and the saved balance untouched. The sum is
    // formed in 64 bits, so it cannot overflow before it is limited.
    session_.creditsAccum = static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{session_.creditsAccum} + earnedCredits, 0, headroom));
    engine::LogDebug("Accout{}", session_.creditsAccum);
    Show(infoText, infoColor, showPanelAndPlaySound);
}

void SessionCredits::Charge(int price, const std::optional<std::string>& infoText, engine::Color infoColor) {
    const int amount = std::max(price, 0);
    // With 30 earned and 100 saved, a price of 50 takes 30 from the earned part and 20 from the
    // balance, leaving 0 and 80. A negative price takes nothing, and a price above both sums
    // leaves 0.
    const int fromEarned = std::clamp(amount, 0, std::max(session_.creditsAccum, 0));
    session_.creditsAccum -= fromEarned;
    session_.currentCredits = std::max(session_.currentCredits - (amount - fromEarned), 0);
    engine::LogDebug("Accout{} charged {}", session_.creditsAccum, amount);
    Show(infoText, infoColor, true);
}

void SessionCredits::Show(const std::optional<std::string>& infoText, engine::Color infoColor,
                          bool showPanelAndPlaySound) {
    const int balance = Balance();
    // Runs for silent changes too, because it comes before the early return.
    session_.metrics().StoreProgressUnlessWaiting();
    engine::Text* balanceText = session_.creditsText.Get();
    if (balanceText != nullptr) {
        balanceText->text = engine::FormatValue(balance, "N0", LocalizationHelper::cultureInfo());
    }
    if (!showPanelAndPlaySound) {
        return;
    }
    engine::Text* message = session_.creditsInfoText.Get();
    if (message != nullptr) {
        message->text = infoText.value_or(std::string());
        message->color = infoColor;
        GameObjectHelper::Activate(*message, true);
    }
    // A sound still playing is left to finish, so quick awards do not restart it.
    if (engine::AudioSource* sound = session_.creditsAudio.Get(); sound != nullptr && !sound->isPlaying()) {
        sound->Play();
    }
    if (balanceText != nullptr) {
        GameObjectHelper::Activate(*balanceText, false);
    }
    CommonHelper::SetTimeout(
        session_,
        [this] {
            // Both texts are looked up again when the time is up, as either may be gone by then.
            if (engine::Text* shown = session_.creditsInfoText.Get()) {
                GameObjectHelper::Activate(*shown, false);
            }
            if (engine::Text* restored = session_.creditsText.Get()) {
                GameObjectHelper::Activate(*restored, true);
            }
        },
        kCreditMessageSeconds);
}

void SessionCredits::PayCoin(bool gold) {
    const int amount =
        gold ? GameSettings::creditsByCollectableItemGold().value_or(0)
             : GameSettings::creditsByCollectableItemSilver().value_or(0);
    SetCredits(amount, CoinMessage(gold ? "GOLD_COIN" : "SILVER_COIN", amount), session_.creditsPositiveColor,
               true);
}

void SessionCredits::AwardDistanceCredits() {
    const double total = session_.totalDistance;
    // The first call only sets the mark, so distance already driven earns nothing: at 12300 m the
    // mark becomes 20000.
    if (session_.next10000m == 0.0) {
        session_.next10000m = NextMark(total, kTenKilometres);
    } else if (session_.next10000m < total) {
        const int award = GameSettings::creditsByEach10Km().value_or(0);
        SetCredits(award, engine::Format(Gameplay::tenKmMessageFormat, award), session_.creditsPositiveColor,
                   true);
        // The new mark follows from the distance itself, so passing several marks at once pays
        // once: a jump from 19000 to 41000 m gives one award and the mark 50000.
        session_.next10000m = NextMark(session_.totalDistance, kTenKilometres);
    }

    // A mark pays only once it is passed: with the mark at 300, exactly 300 m returns here, while
    // 300.5 m pays and moves the mark to 400.
    if (session_.next100m != 0.0 && session_.totalDistance <= session_.next100m) {
        return;
    }
    if (session_.next100m != 0.0) {
        // Paid without message or sound, since this award comes so often.
        SetCredits(session_.creditsBy100m, std::nullopt, session_.creditsPositiveColor, false);
    }
    session_.next100m = NextMark(session_.totalDistance, kHundredMetres);
}

int SessionCredits::Balance() const {
    // Added in 64 bits, so two large parts end at the int maximum instead of wrapping.
    const std::int64_t sum = std::int64_t{session_.currentCredits} + session_.creditsAccum;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace game
