/*
 * Chooses a destination for a test car, either ahead of another car or further along a spline, and
 * hands it to the base class, which carries on from there. While a spline is followed, tf is the
 * shared working position: it is first set to the point nearest the car, then each move along the
 * spline carries it further ahead. The order of these steps therefore matters, as the direction
 * check, the junction choice and the corners read tf at different stages. A hard collision with
 * the other car switches from the first way of driving to the second.
 */
#include "game/ai/vehicle_network_test_ai.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collision.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "game/ai/spline_helper.hpp"
#include "game/ai/vehicle_ai_helper.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/util/random_helper.hpp"
#include "game/vehicle/car.hpp"

#include <algorithm>
#include <vector>

namespace game {

namespace {

// Junction branches turning further than this from the travel direction would send the car back.
constexpr float kMaxBranchAngle = 90.0f;

}  // namespace

void VehicleNetworkTestAI::FitRole(Car::Mode /*role*/, const CarRoleParts& keep) {
    if (!keep.networkTestAI) {
        engine::Destroy(this);
    }
}

bool VehicleNetworkTestAI::FollowSpline(engine::Spline* route, int travelDirection) {
    if (route == nullptr) {
        engine::LogWarn("VehicleNetworkTestAI '{}': no spline to follow", gameObject()->name);
        return false;
    }
    if (!ready()) {
        engine::LogWarn(
            "VehicleNetworkTestAI '{}': the car cannot be driven (no agent, controller or rigid body)",
            gameObject()->name);
        return false;
    }
    ntTestState = State::FollowSpline;
    spline = route;
    direction = travelDirection < 0 ? -1 : 1;
    // The old segment may belong to another spline; when it is not found on the new route,
    // PlaceOnSpline searches the whole of it. With lastReached empty too, the first segment found
    // counts as new and its junction is considered.
    currentCP = nullptr;
    lastReached = nullptr;
    changingDirection = false;
    changingDirectionTimeout = 0.0f;
    if (VehicleNavMeshAgent* navigation = agent.Get();
        navigation != nullptr && !navigation->gameObject()->activeSelf()) {
        navigation->gameObject()->SetActive(true);
    }
    SetEnabled(true);
    StartAI();
    return true;
}

bool VehicleNetworkTestAI::ChangeDirection() {
    return VehicleAIHelper::ChangeDirection(spline.Get(), tf, direction, transform()->Forward());
}

void VehicleNetworkTestAI::Update() {
    if (!start) {
        return;
    }
    VehicleAI::Update();
}

bool VehicleNetworkTestAI::UpdateDestination() {
    switch (ntTestState) {
        case State::FindOther:
            return FindOtherDestination();
        case State::FollowSpline:
            return FollowSplineDestination();
    }
    return true;
}

bool VehicleNetworkTestAI::FindOtherDestination() {
    const engine::Transform* other = target.Get();
    if (other == nullptr) {
        // Having no target counts as handled, and destination keeps its former value.
        return true;
    }
    // Looked up while the reference is empty and then kept. HitsOtherCar compares against it, so
    // no collision counts until it is filled.
    if (!otherCar) {
        otherCar = other->gameObject()->GetComponent<Car>();
    }
    destination = VehicleAIHelper::PredictAhead(*other, otherCar.Get());
    return VehicleAI::UpdateDestination();
}

// Lays the path from the car over two corners beyond the look-ahead. With 15 m steps and the car
// 100 m along the spline, the look-ahead lies at 115 m and the corners at 130 m and 145 m, the
// last being the destination.
bool VehicleNetworkTestAI::FollowSplineDestination() {
    engine::Spline* route = spline.Get();
    VehicleNavMeshAgent* navigation = agent.Get();
    if (route == nullptr || !route->initialized() || navigation == nullptr) {
        return true;
    }
    PlaceOnSpline(*route);
    // This has to run while tf is still the point nearest the car; after the move below, the
    // tangent would be taken at the look-ahead instead.
    if (!changingDirection) {
        ChangeDirection();
    }
    route->Move(tf, direction, splineCornerLength, engine::Spline::Clamping::Loop);
    currentCP = route->SegmentAt(tf);
    // The look-ahead stays on one segment for many refreshes. Remembering the segment handled last
    // gives one draw per arrival; otherwise the random choice would be repeated until a branch was
    // taken.
    if (currentCP.Get() != lastReached.Get()) {
        lastReached = currentCP;
        TakeJunction(*route);
        // TakeJunction may have switched to another spline, and tf then belongs to that one, so
        // the corners must be laid on it.
        route = spline.Get();
    }
    // The two corners also stand as the path when the navigation query below is refused.
    const engine::Vector3 position = transform()->Position();
    navigation->path.Clear();
    navigation->path.AddCorner(position);
    for (int i = 0; i < 2; ++i) {
        nextPosition = route->ToWorldPosition(
            route->Move(tf, direction, splineCornerLength, engine::Spline::Clamping::Loop));
        navigation->path.AddCorner(nextPosition);
    }
    destination = nextPosition;
    return VehicleAI::UpdateDestination();
}

void VehicleNetworkTestAI::PlaceOnSpline(const engine::Spline& route) {
    local = route.ToLocalPosition(transform()->Position());
    const int index = route.IndexOf(currentCP.Get());
    if (index < 0) {
        tf = route.GetNearestPointTF(local);
    } else if (index >= 1) {
        // The car is on the segment before the look-ahead's, on that one or on the next.
        const int last = index + 1 < route.ControlPointCount() ? index + 1 : route.SegmentCount() - 1;
        // Searching just the neighbouring segments, for example 3 to 5 for index 4 on a long
        // spline, keeps tf from jumping to a distant stretch that happens to pass close to the
        // car.
        tf = route.GetNearestPointTF(local, index - 1, last);
    }
    // At the first segment there is no segment before it to search from: the working
    // position of the last frame stays.
    nearest = route.ToWorldPosition(route.Interpolate(tf));
}

void VehicleNetworkTestAI::TakeJunction(engine::Spline& route) {
    const engine::SplineControlPoint* point = currentCP.Get();
    if (point == nullptr || point->Connection() == nullptr) {
        return;
    }
    std::vector<engine::SplineControlPoint*> branches = point->ConnectedControlPoints();
    std::erase_if(branches, [&](const engine::SplineControlPoint* branch) {
        return SplineHelper::AngleTo(&route, branch, tf, direction) > kMaxBranchAngle;
    });
    // -1 keeps to the current spline, as likely as each branch.
    const int pick = RandomHelper::Range(-1, static_cast<int>(branches.size()));
    // With two branches left the draw gives -1, 0 or 1, so the car stays on its spline one time in
    // three. With none left it is always -1.
    if (pick < 0) {
        return;
    }
    engine::Spline* next = branches[static_cast<std::size_t>(pick)]->GetSpline();
    if (next == nullptr || !next->initialized()) {
        return;
    }
    // A position on the old spline means nothing on the new one, so tf is found afresh and moved
    // one step ahead, where the caller expects it. Recording the segment reached keeps the next
    // refresh from drawing again for it.
    spline = next;
    local = next->ToLocalPosition(transform()->Position());
    tf = next->GetNearestPointTF(local);
    next->Move(tf, direction, splineCornerLength, engine::Spline::Clamping::Loop);
    currentCP = next->SegmentAt(tf);
    lastReached = currentCP;
}

bool VehicleNetworkTestAI::HitsOtherCar(const engine::Collision& collision) const {
    const Car* car = otherCar.Get();
    return car != nullptr && collision.gameObject != nullptr &&
           collision.gameObject->GetComponentInParent<Car>(true) == car;
}

void VehicleNetworkTestAI::OnCollisionEnter(engine::Collision& collision) {
    if (!HitsOtherCar(collision)) {
        return;
    }
    const float now = engine::Time::time;
    if (changingDirection) {
        // With the default 2 s, a hard hit at 100 s makes further hits return here up to and
        // including 102 s.
        if (now <= changingDirectionTimeout) {
            return;
        }
        changingDirection = false;
        changingDirectionTimeout = 0.0f;
    }
    if (collision.relativeVelocity.Magnitude() > kHardHitSpeed) {
        ntTestState = State::FollowSpline;
        changingDirection = true;
        changingDirectionTimeout = now + changingDirectionTime;
    }
}

}  // namespace game
