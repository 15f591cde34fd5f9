/*
 * Builds up a ReplayFile in memory while the run plays. EndFrame appends one frame, then
 * FrameTicks fills in that frame's ticks, so the clock has to report after EndFrame. A reseed in
 * between is filed as an event under the index the next appended frame will get.
 */
#include "app/replay_recorder.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "app/player_controls.hpp"
#include "engine/core/time.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"

namespace app {

ReplayRecorder::ReplayRecorder(game::ReplayFile header) : file_(std::move(header)) {}

std::int32_t ReplayRecorder::Quantize(float value, float lo) {
    // std::clamp lets NaN through and std::lround has no defined result for it, so a non-finite
    // input counts as released.
    if (!std::isfinite(value)) {
        return 0;
    }
    // For example 0.5 * 127 = 63.5 rounds to 64, which Dequantize turns back into about 0.504.
    return static_cast<std::int32_t>(std::lround(std::clamp(value, lo, 1.0f) * 127.0f));
}

float ReplayRecorder::Dequantize(std::int32_t step) { return static_cast<float>(step) / 127.0f; }

void ReplayRecorder::EndFrame() {
    game::ReplayFrame frame;
    const PlayerControls controls = PlayerControls::Find();
    if (engine::VehicleController* c = controls.controller) {
        frame.flags |= game::ReplayFrame::kCarPresent;
        frame.steer = Quantize(c->steerInput, -1.0f);
        frame.throttle = Quantize(c->throttleInput, -1.0f);
        frame.brake = Quantize(c->brakeInput, 0.0f);
        frame.handbrake = Quantize(c->handbrakeInput, 0.0f);
        // The physics steps of the next frame use these, in this run and in its replay alike.
        c->steerInput = Dequantize(frame.steer);
        c->throttleInput = Dequantize(frame.throttle);
        c->brakeInput = Dequantize(frame.brake);
        c->handbrakeInput = Dequantize(frame.handbrake);
    }
    if (controls.input != nullptr) {
        if (controls.input->resetsHandled != lastResets_) {
            frame.flags |= game::ReplayFrame::kReset;
        }
        lastResets_ = controls.input->resetsHandled;
    } else {
        // An input object that appears later is compared with 0, not with the count of an earlier
        // one.
        lastResets_ = 0;
    }
    const auto index = static_cast<std::uint32_t>(file_.frames.size());
    // NaN differs even from itself, so without the second test it would add an event every frame.
    if (engine::Time::timeScale != lastTimeScale_ && !std::isnan(engine::Time::timeScale)) {
        lastTimeScale_ = engine::Time::timeScale;
        file_.events.push_back({index, game::ReplayEvent::Kind::TimeScale,
                                std::bit_cast<std::int32_t>(lastTimeScale_)});
    }
    if (file_.frames.size() < game::ReplayFile::kMaxFrames) {
        file_.frames.push_back(frame);
    }
}

void ReplayRecorder::FrameTicks(std::int32_t ticks) {
    // Ticks reported before the first EndFrame have no frame to belong to and are dropped.
    if (!file_.frames.empty()) {
        file_.frames.back().ticks = std::clamp(ticks, 0, game::ReplayFrame::kMaxTicks);
    }
}

int ReplayRecorder::Reseeded(int drawn) {
    if (file_.events.size() < game::ReplayFile::kMaxEvents) {
        file_.events.push_back(
            {static_cast<std::uint32_t>(file_.frames.size()), game::ReplayEvent::Kind::Reseed, drawn});
    }
    return drawn;
}

}  // namespace app
