/*
 * On each poll, keys change the view, the pause or the speed, then the view is applied to the
 * session's camera and the caption is rewritten. Pause and speed live in the ReplayRun; the view
 * and the orbit angles live here. Session, camera and car are looked up again every time, so a
 * poll without them leaves the camera alone.
 */
#include "app/replay_controls.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "app/replay_run.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/vehicle/vehicle_camera_controller.hpp"
#include "game/core/app_const.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/vehicle/car.hpp"

namespace app {
namespace {

using engine::Input;
using engine::KeyCode;

// Indexed by the value of View, so the order must match the enum. A new view needs a name here and
// a larger modulus in PollInput.
constexpr const char* kViewNames[] = {"chase", "in-car", "free orbit (arrow keys)", "pursuer's view"};

// The car the pursuer's view follows: the closest police car in thief mode, the thief in police mode.
game::Car* PursuerOf(const game::Gameplay& session) {
    if (session.gameMode == game::AppConst::GameMode::Police) {
        return session.thiefCar.Get();
    }
    const game::Car* player = session.playerCar.Get();
    game::Car* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const engine::Ref<game::Car>& ref : session.policeCars) {
        game::Car* car = ref.Get();
        if (car == nullptr || player == nullptr) {
            continue;
        }
        // Squared distances sort the same way as distances, so no square root is needed.
        const float d = (car->transform()->Position() - player->transform()->Position()).SqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = car;
        }
    }
    // Null when there is no police car or no player; ApplyView then stays on the player's car.
    return best;
}

}  // namespace

// Keeps a reference, so the run must outlive these controls.
ReplayControls::ReplayControls(ReplayRun& run) : run_(run) {}

std::string ReplayControls::Caption() const {
    return fmt::format("REPLAY {:5.1f} s  {}{}   V camera: {}   Space pause   S slow   F skip 10 s",
                       run_.PlayedSeconds(), run_.Paused() ? "paused" : "", run_.speed() < 1.0 ? "slow 1/4" : "",
                       kViewNames[static_cast<int>(view_)]);
}

void ReplayControls::PollInput() {
    if (Input::GetKeyDown(KeyCode::V)) {
        // Wraps round: Pursuer is 3, and (3 + 1) % 4 is Chase again.
        view_ = static_cast<View>((static_cast<int>(view_) + 1) % 4);
    }
    if (Input::GetKeyDown(KeyCode::Space)) {
        run_.SetPaused(!run_.Paused());
    }
    if (Input::GetKeyDown(KeyCode::S)) {
        run_.SetSpeed(run_.speed() < 1.0 ? 1.0 : 0.25);
    }
    if (Input::GetKeyDown(KeyCode::F)) {
        run_.SkipAhead(10.0);
    }
    // Turning goes by polls, not by seconds. Left wins when both side arrows are held, while up
    // and down cancel out. From the starting pitch of 20, holding up reaches the limit of 80 after
    // 60 polls.
    if (view_ == View::Orbit) {
        const float step = 2.0f;
        orbitYaw_ += Input::GetKey(KeyCode::LeftArrow) ? -step : Input::GetKey(KeyCode::RightArrow) ? step : 0.0f;
        orbitPitch_ = std::clamp(orbitPitch_ + (Input::GetKey(KeyCode::UpArrow) ? 1.0f : 0.0f) -
                                     (Input::GetKey(KeyCode::DownArrow) ? 1.0f : 0.0f),
                                 5.0f, 80.0f);
    }
    // Done on every poll, not just after V, because the closest police car can change and the
    // orbit must keep up with a moving car.
    ApplyView();
    ShowCaption();
}

void ReplayControls::ApplyView() {
    game::Gameplay* session = game::Gameplay::_instance();
    engine::VehicleCameraController* camera = session != nullptr ? session->cameraController.Get() : nullptr;
    game::Car* player = session != nullptr ? session->playerCar.Get() : nullptr;
    if (camera == nullptr || player == nullptr) {
        return;
    }
    game::Car* followed = player;
    if (view_ == View::Pursuer) {
        if (game::Car* pursuer = PursuerOf(*session)) {
            followed = pursuer;
        }
    }
    if (view_ == View::Orbit) {
        // Without a target the camera has no car to follow, and PlaceOrbit sets its position
        // instead. Leaving the orbit view sets the target again below.
        camera->target.Reset();
        PlaceOrbit();
        return;
    }
    if (camera->target.Get() != followed->transform()) {
        camera->target = followed->transform();
    }
    // Chase and Pursuer share the follow mode and differ only in the car followed.
    const auto mode = view_ == View::InCar ? engine::VehicleCameraController::Mode::Attached
                                           : engine::VehicleCameraController::Mode::Follow;
    if (camera->mode() != mode) {
        camera->SetMode(mode);
    }
}

// Uses session, camera and car unchecked; ApplyView has to have found all three first.
void ReplayControls::PlaceOrbit() {
    game::Gameplay* session = game::Gameplay::_instance();
    engine::VehicleCameraController* camera = session->cameraController.Get();
    const engine::Vector3 centre = session->playerCar->transform()->Position() + engine::Vector3::up;
    // Starts 14 units back along the z axis and rotates that, so the distance stays the same at
    // any angle. The car's own rotation is left out, so the view does not swing when the car
    // turns.
    const engine::Vector3 offset =
        engine::Quaternion::Euler(orbitPitch_, orbitYaw_, 0.0f) * engine::Vector3{0.0f, 0.0f, -orbitDistance_};
    engine::Transform* eye = camera->transform();
    eye->SetPosition(centre + offset);
    eye->LookAt(centre);
}

void ReplayControls::ShowCaption() {
    // Built on the first poll that has a session, and again whenever the Ref comes back empty.
    if (caption_.Get() == nullptr) {
        if (game::Gameplay::_instance() == nullptr) {
            return;
        }
        engine::Canvas* canvas = engine::UiFactory::CreateCanvas("ReplayOverlay", 100);
        engine::Text* text = engine::UiFactory::CreateText(canvas->transform(), "ReplayCaption", "", 18);
        auto* rect = text->GetComponent<engine::RectTransform>();
        // Both anchors are the same point at the bottom middle, so sizeDelta is the caption's full
        // size.
        rect->anchorMin = {0.5f, 0.0f};
        rect->anchorMax = {0.5f, 0.0f};
        rect->anchoredPosition = {0.0f, 40.0f};
        rect->sizeDelta = {1000.0f, 30.0f};
        text->color = {1.0f, 0.85f, 0.3f, 1.0f};
        text->alignment = engine::TextAnchor::MiddleCenter;
        caption_ = text;
    }
    if (engine::Text* text = caption_.Get()) {
        text->text = Caption();
    }
}

}  // namespace app
