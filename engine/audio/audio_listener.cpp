/*
 * Keeps enabled listeners in a list whose last entry is active, so disabling that one falls back
 * to the listener enabled before it.
 */
#include "engine/audio/audio_listener.hpp"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Enabled listeners, most recent last.
std::vector<AudioListener*>& Stack() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}

}  // namespace

AudioListener* AudioListener::Active() { return Stack().empty() ? nullptr : Stack().back(); }

void AudioListener::OnEnable() {
    // Prevents a duplicate entry if already listed.
    std::erase(Stack(), this);
    Stack().push_back(this);
}

void AudioListener::OnDisable() { std::erase(Stack(), this); }

}  // namespace engine
