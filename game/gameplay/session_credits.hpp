#pragma once

#include "engine/math/color.hpp"

#include <optional>
#include <string>

namespace game {

class Car;
class Gameplay;

/// The session's economy: the balance shown and stored, gains and losses with their messages,
/// the distance awards and the chase rewards. Owned by the session it keeps the credits of; the
/// balance fields (`currentCredits`, `creditsAccum`, the distance marks) stay the session's
/// named state.
class SessionCredits {
public:
    /// What a chase result is worth: the base amount plus a bonus that grows with the opponent
    /// level and the player car's class.
    struct ChaseReward {
        /// base + bonus, credits.
        int total = 0;
        /// round(level × base) × class factor, credits.
        int bonus = 0;
    };

    /// The credits of `session`, which owns them and outlives them.
    explicit SessionCredits(Gameplay& session) : session_(session) {}

    /// 3 for a class A player car, 2 for B, 1 for C (and without a car): the scale of the bonus.
    [[nodiscard]] static int ClassFactor(const Car* playerCar);
    /// The reward of a chase result of `base` credits against an opponent of `opponentLevel`
    /// (0..1) for `playerCar`.
    [[nodiscard]] static ChaseReward ChaseRewardFor(int base, float opponentLevel, const Car* playerCar);

    /// See Gameplay::SetCredits.
    void SetCredits(int earnedCredits, const std::optional<std::string>& infoText, engine::Color infoColor,
                    bool showPanelAndPlaySound);
    /// Takes `price` credits (>= 0) off the balance in full: first from what was earned since the
    /// save, then from the saved balance, never below 0; shown and stored as SetCredits does.
    void Charge(int price, const std::optional<std::string>& infoText, engine::Color infoColor);
    /// How the last chase result was paid: its base, the level and class factor of its bonus.
    struct ChasePayment {
        /// The result was a gain (else a loss).
        bool gain = false;
        /// The base amount, credits.
        int base = 0;
        /// The opponent level the bonus was taken at, 0..1.
        float level = 0.0f;
        /// The class factor of the bonus (3, 2, 1 for classes A, B, C).
        int classFactor = 0;
        /// The reward paid or taken.
        ChaseReward reward;
    };

    /// Pays (gain) or takes (loss) the reward of a chase result of `base` credits at the
    /// session's opponent level, with its message.
    void PayChaseResult(bool gain, int base);
    /// The last chase result paid, or none yet; counts results paid in `chasePayments`.
    [[nodiscard]] const std::optional<ChasePayment>& lastChasePayment() const noexcept { return lastPayment_; }
    /// Chase results paid so far.
    [[nodiscard]] int chasePayments() const noexcept { return payments_; }
    /// Credits one coin, gold or silver, with its message.
    void PayCoin(bool gold);
    /// Pays the 100 m and 10 km credits of the distance marks the total has passed.
    void AwardDistanceCredits();
    /// The shown balance, currentCredits + creditsAccum, within 0..INT_MAX.
    [[nodiscard]] int Balance() const;

private:
    // Writes the new balance to the store and the display; with `showPanelAndPlaySound` also
    // the message and the sound for five seconds.
    void Show(const std::optional<std::string>& infoText, engine::Color infoColor, bool showPanelAndPlaySound);

    Gameplay& session_;
    std::optional<ChasePayment> lastPayment_;
    int payments_ = 0;
};

}  // namespace game
