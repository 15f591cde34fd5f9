#pragma once

#include "engine/core/event.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace game {

/// Where credits earned outside play arrive: purchases, reward buttons and the credits video.
/// While a session is live it takes them (so its own balance, which it saves over the stored
/// one, includes them, and the player sees the gain); otherwise they are added to the stored
/// `credits` record at once. Every grant is logged with its reason. Main thread only.
class CreditsWallet {
public:
    CreditsWallet() = delete;

    /// Receives a grant of `amount` (> 0) credits with its reason, shows and saves it.
    using Sink = std::function<void(int amount, std::string_view reason)>;

    /// Raised with the balance after every grant.
    static inline engine::Event<int> onBalanceChanged;

    /// Adds `amount` credits (ignored unless > 0) for `reason` (words for the log); the stored
    /// balance saturates at INT_MAX. Returns false when nothing was granted.
    static bool Grant(int amount, std::string_view reason);
    /// The balance the player sees: the live session's when there is one, else the stored one.
    [[nodiscard]] static int Balance();

    /// The live session's sink and balance; empty functions when the session goes.
    static void SetSession(Sink sink, std::function<int()> balance);
    /// Forgets the session and every listener (tests, restart).
    static void Reset();

private:
    static inline Sink sink_;
    static inline std::function<int()> sessionBalance_;
};

}  // namespace game
