/*
 * Routes a grant either to the live session's sink or to the stored record, then reads the
 * resulting balance back for the log and the listeners. SetSession replaces sink and balance
 * function together, which keeps Grant and Balance on the same account.
 */
#include "game/core/credits_wallet.hpp"

#include "engine/core/log.hpp"
#include "game/persistence/player_prefs_object.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

bool CreditsWallet::Grant(int amount, std::string_view reason) {
    if (amount <= 0) {
        engine::LogWarn("CreditsWallet: a grant of {} credits for {} was ignored", amount, reason);
        return false;
    }
    if (sink_) {
        sink_(amount, reason);
    } else {
        // A negative record counts as 0, and the 64-bit sum cannot overflow before the cap:
        // 2147483600 + 100 is stored as 2147483647.
        const std::int64_t stored = std::max(PlayerPrefsObject::credits(), 0);
        const auto balance = static_cast<int>(
            std::min<std::int64_t>(stored + amount, std::numeric_limits<int>::max()));
        PlayerPrefsObject::credits(balance);
    }
    const int after = Balance();
    engine::LogInfo("CreditsWallet: {} credits granted for {}, balance {}", amount, reason, after);
    onBalanceChanged.Invoke(after);
    return true;
}

int CreditsWallet::Balance() {
    if (sessionBalance_) {
        return sessionBalance_();
    }
    return PlayerPrefsObject::credits();
}

void CreditsWallet::SetSession(Sink sink, std::function<int()> balance) {
    sink_ = std::move(sink);
    sessionBalance_ = std::move(balance);
}

void CreditsWallet::Reset() {
    sink_ = {};
    sessionBalance_ = {};
    onBalanceChanged.Clear();
}

}  // namespace game
