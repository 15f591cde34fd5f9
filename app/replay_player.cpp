/*
 * Feeds a recording back into a live run through one frame cursor, next_, which NextTicks alone
 * advances. PollInput sets the recorded driving, EndFrame checks the car and applies resets and
 * time scales, and Reseed hands out recorded seeds. EndFrame must come before NextTicks in a
 * frame, or it would read the following frame's record.
 */
#include "app/replay_player.hpp"

#include <bit>

#include "app/player_controls.hpp"
#include "app/replay_recorder.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"

namespace app {

ReplayPlayer::ReplayPlayer(game::ReplayFile file) : file_(std::move(file)) {}

void ReplayPlayer::Diverged(std::string what) {
    // Keeps the first mismatch only, since later ones may just follow from it; playback goes on.
    if (divergence_.empty()) {
        divergence_ = "frame " + std::to_string(next_) + ": " + what;
        engine::LogWarn("replay: the run no longer matches the recording at {}", divergence_);
    }
}

void ReplayPlayer::PollInput() {
    const PlayerControls controls = PlayerControls::Find();
    // Checked on every poll, so the input of a newly started session is switched off too and
    // cannot compete with the recorded driving.
    if (controls.input != nullptr && controls.input->IsEnabled()) {
        controls.input->SetEnabled(false);
    }
    // Driving comes from the frame before the cursor, so frame 0 has none. With 3 frames, next_
    // may be 3 and still read frames[2].
    if (next_ == 0 || next_ > file_.frames.size() || controls.controller == nullptr) {
        return;
    }
    const game::ReplayFrame& before = file_.frames[next_ - 1];
    if ((before.flags & game::ReplayFrame::kCarPresent) == 0) {
        return;
    }
    engine::VehicleController& c = *controls.controller;
    c.steerInput = ReplayRecorder::Dequantize(before.steer);
    c.throttleInput = ReplayRecorder::Dequantize(before.throttle);
    c.brakeInput = ReplayRecorder::Dequantize(before.brake);
    c.handbrakeInput = ReplayRecorder::Dequantize(before.handbrake);
}

void ReplayPlayer::EndFrame() {
    if (Finished()) {
        return;
    }
    const game::ReplayFrame& frame = file_.frames[next_];
    const PlayerControls controls = PlayerControls::Find();
    const bool recordedCar = (frame.flags & game::ReplayFrame::kCarPresent) != 0;
    if (recordedCar != (controls.controller != nullptr)) {
        Diverged(recordedCar ? "the player's car is missing" : "a player's car appeared early");
    }
    if ((frame.flags & game::ReplayFrame::kReset) != 0 && controls.input != nullptr) {
        controls.input->ResetTarget();
    }
    // Stops at a reseed even when later events are due, because Reseed must consume that one
    // first.
    while (nextEvent_ < file_.events.size() && file_.events[nextEvent_].frame <= next_ &&
           file_.events[nextEvent_].kind == game::ReplayEvent::Kind::TimeScale) {
        // The event stores the float's bits as an integer: 1065353216 is 1.0.
        engine::Time::timeScale = std::bit_cast<float>(file_.events[nextEvent_].value);
        ++nextEvent_;
    }
}

std::int32_t ReplayPlayer::NextTicks() {
    if (Finished()) {
        return 0;
    }
    return file_.frames[next_++].ticks;
}

int ReplayPlayer::Reseed(int drawn) {
    // Time-scale events of earlier frames were applied already; a reseed is the next event.
    if (nextEvent_ < file_.events.size() && file_.events[nextEvent_].kind == game::ReplayEvent::Kind::Reseed) {
        const game::ReplayEvent& event = file_.events[nextEvent_++];
        // A reseed at the wrong frame is reported, yet the recorded seed is still used.
        if (event.frame != next_) {
            Diverged("a reseed came at another frame than recorded");
        }
        return event.value;
    }
    Diverged("a reseed that the recording does not have");
    return drawn;
}

}  // namespace app
