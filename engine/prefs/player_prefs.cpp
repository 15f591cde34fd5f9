/*
 * Routes the static preference calls to one shared store under one mutex. WithStore takes the
 * lock, makes an in-memory store if none is installed and runs the caller's lambda on it, so a
 * forwarded call and a swap through Use do not overlap. After Use(nullptr) the next call therefore
 * starts an empty in-memory store.
 */
#include "engine/prefs/player_prefs.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"

#include <mutex>
#include <utility>

namespace engine {
namespace {

struct Current {
    std::mutex mutex;
    std::unique_ptr<PrefsStore> store;
};

Current& State() {
    static Current current;
    return current;
}

// Runs `call` on the current store while no `Use` can replace it.
template <class F>
decltype(auto) WithStore(F&& call) {
    // The mutex is not recursive: a callable that goes back into PlayerPrefs would deadlock.
    Current& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.store) {
        LogWarn("prefs: no store installed; using an in-memory store, preferences will not persist");
        state.store = PrefsStore::OpenInMemory();
        SIRENLINE_ASSERT(state.store, "an in-memory SQLite database always opens");
    }
    return call(*state.store);
}

}  // namespace

void PlayerPrefs::Use(std::unique_ptr<PrefsStore> store) {
    Current& state = State();
    // Declared outside the locked block, so the old store is destroyed, and its database closed,
    // after the mutex is free again.
    std::unique_ptr<PrefsStore> previous;
    {
        std::lock_guard lock(state.mutex);
        previous = std::exchange(state.store, std::move(store));
    }
}

PrefsStore& PlayerPrefs::Store() {
    // The explicit return type keeps this a reference to the store itself; the lock ends with the
    // call and does not cover later use of it.
    return WithStore([](PrefsStore& store) -> PrefsStore& { return store; });
}

bool PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    return WithStore([&](PrefsStore& s) { return s.SetInt(key, value); });
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    return WithStore([&](PrefsStore& s) { return s.SetFloat(key, value); });
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view utf8) {
    return WithStore([&](PrefsStore& s) { return s.SetString(key, utf8); });
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return WithStore([&](PrefsStore& s) { return s.GetInt(key, defaultValue); });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return WithStore([&](PrefsStore& s) { return s.GetFloat(key, defaultValue); });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return WithStore([&](PrefsStore& s) { return s.GetString(key, defaultValue); });
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return WithStore([&](PrefsStore& s) { return s.HasKey(key); });
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    WithStore([&](PrefsStore& s) { s.DeleteKey(key); });
}

void PlayerPrefs::DeleteAll() {
    WithStore([](PrefsStore& s) { s.DeleteAll(); });
}

void PlayerPrefs::Save() {
    WithStore([](PrefsStore& s) { s.Save(); });
}

}  // namespace engine
