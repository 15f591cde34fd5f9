#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Multicast callback list, invoked in subscription order.
///
/// Listeners may subscribe or unsubscribe anyone, themselves included, while the event
/// is being invoked: a listener removed during an invocation is not called afterwards in it
/// (its owner may already be gone), and one added during an invocation is first called by
/// the next one. Subscribe members with `(owner, &Class::Method)` so that the same pair
/// removes them, or a callable that returns a token.
template <class... Args>
class Event {
public:
    using Token = std::uint64_t;
    using Callback = std::function<void(Args...)>;

    /// Adds a callable; the returned token removes it.
    Token Subscribe(Callback callback) {
        return Add(nullptr, MemberKey{}, std::move(callback));
    }

    /// Adds `owner->method`; the same pair passed to `Unsubscribe` removes it.
    template <class C>
    Token Subscribe(C* owner, void (C::*method)(Args...)) {
        return Add(owner, KeyOf(method), [owner, method](Args... args) { (owner->*method)(args...); });
    }

    /// Removes the first listener added for `owner->method`; a pair never added is ignored.
    template <class C>
    void Unsubscribe(C* owner, void (C::*method)(Args...)) {
        const MemberKey key = KeyOf(method);
        for (Listener& l : listeners_) {
            if (!l.removed && l.owner == owner && l.member == key) {
                Remove(l);
                return;
            }
        }
    }

    /// Removes the listener of `token`; an unknown token is ignored.
    void Unsubscribe(Token token) {
        for (Listener& l : listeners_) {
            if (!l.removed && l.token == token) {
                Remove(l);
                return;
            }
        }
    }

    /// Removes every listener whose owner is `owner` (an object being destroyed).
    void UnsubscribeOwner(const void* owner) {
        for (Listener& l : listeners_) {
            if (!l.removed && owner != nullptr && l.owner == owner) {
                Remove(l);
            }
        }
    }

    /// Calls every listener in subscription order.
    void Invoke(Args... args) {
        const std::size_t count = listeners_.size();
        ++depth_;
        for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
            if (!listeners_[i].removed) {
                Callback callback = listeners_[i].callback;
                callback(args...);
            }
        }
        --depth_;
        Compact();
    }

    /// Removes every listener.
    void Clear() {
        for (Listener& l : listeners_) {
            Remove(l);
        }
    }

    /// Number of live listeners.
    [[nodiscard]] std::size_t Count() const { return live_; }

    /// True when no listener is subscribed.
    [[nodiscard]] bool Empty() const { return live_ == 0; }

private:
    using MemberKey = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Listener {
        Token token = 0;
        const void* owner = nullptr;
        MemberKey member{};
        Callback callback;
        bool removed = false;
    };

    template <class M>
    static MemberKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MemberKey), "member pointer larger than expected");
        MemberKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    Token Add(const void* owner, MemberKey member, Callback callback) {
        const Token token = ++lastToken_;
        listeners_.push_back(Listener{token, owner, member, std::move(callback), false});
        ++live_;
        return token;
    }

    void Remove(Listener& l) {
        if (l.removed) {
            return;
        }
        l.removed = true;
        --live_;
        Compact();
    }

    void Compact() {
        if (depth_ > 0) {
            return;
        }
        std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    }

    std::vector<Listener> listeners_;
    Token lastToken_ = 0;
    std::size_t live_ = 0;
    int depth_ = 0;
};

}  // namespace engine
