/*
 * Sums per-frame rates in Update until the interval runs out, then stores their mean and raises
 * the event; currentFPS reads that mean through a cached reference.
 */
#include "game/core/framerate_counter.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace game {

float FramerateCounter::currentFPS() {
    if (!_instance) {
        _instance = engine::GameObject::FindObjectOfType<FramerateCounter>();
    }
    const FramerateCounter* counter = _instance.Get();
    return counter != nullptr ? counter->currentFrameRate : 0.0f;
}

void FramerateCounter::Update() {
    const float seconds = engine::Time::unscaledDeltaTime;
    if (seconds <= 0.0f) {
        return;
    }
    timeleft -= seconds;
    // At time scale 1, frames of 0.01 s and 0.02 s add 100 and 50, so the mean is 75.
    accum += engine::Time::timeScale / seconds;
    ++frames;
    if (timeleft <= 0.0f) {
        currentFrameRate = accum / static_cast<float>(frames);
        ResetTimeLeft();
        StartNewInterval();
        onFramerateCalculated.Invoke();
    }
}

void FramerateCounter::StartNewInterval() {
    accum = 0.0f;
    frames = 0;
}

void FramerateCounter::ResetTimeLeft() { timeleft = updateRate > 0.0f ? 1.0f / updateRate : 1.0f; }

}  // namespace game
