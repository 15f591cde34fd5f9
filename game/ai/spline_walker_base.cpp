/*
 * Runs the shared life of a spline walker: Start launches a routine that waits for the spline and
 * places the object, and the frame callback chosen by UpdateIn calls Advance. Advance leaves the
 * stepping to the subclass's MovePlace and turns the returned local point and tf into a world
 * position and rotation.
 */
#include "game/ai/spline_walker_base.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace game {

namespace {

// Below this squared distance (m^2) the object counts as standing on its start point.
constexpr float kSamePositionSqr = 9.9999994e-11f;
// Above this quaternion dot product the object counts as already facing the spline.
constexpr float kSameRotationDot = 0.999999f;

}  // namespace

void SplineWalkerBase::Start() {
    StartRoutine(StartSequence());
}

engine::Routine SplineWalkerBase::StartSequence() {
    ResetPlace();
    // A speed of -5 becomes 5 here; the sign is dropped, not turned into a change of Forward.
    Speed = std::fabs(Speed);
    if (!Spline) {
        co_return;
    }
    // The spline can go away during the wait, so the reference is tested on each pass and again
    // after the loop.
    while (Spline && !Spline->initialized()) {
        co_await engine::NextFrame{};
    }
    if (Spline) {
        PlaceAtStart();
    }
}

void SplineWalkerBase::Update() {
    if (UpdateIn == UpdateMethod::Update) {
        Advance(engine::Time::deltaTime);
    }
}

void SplineWalkerBase::LateUpdate() {
    if (UpdateIn == UpdateMethod::LateUpdate) {
        Advance(engine::Time::deltaTime);
    }
}

void SplineWalkerBase::FixedUpdate() {
    if (UpdateIn == UpdateMethod::FixedUpdate) {
        Advance(engine::Time::deltaTime);
    }
}

void SplineWalkerBase::Advance(float deltaTime) {
    engine::Spline* spline = Spline.Get();
    if (spline == nullptr || !spline->initialized()) {
        return;
    }
    // MovePlace may change dir, and Forward takes the result over below, so the next step
    // continues the new way.
    int dir = Dir();
    float tf = 0.0f;
    const engine::Vector3 point = MovePlace(*spline, dir, Speed * deltaTime, tf);
    transform()->SetPosition(spline->ToWorldPosition(point));
    if (SetOrientation) {
        transform()->SetRotation(Facing(*spline, tf));
    }
    Forward = dir >= 0;
}

engine::Quaternion SplineWalkerBase::Facing(const engine::Spline& spline, float tf) const {
    const engine::Quaternion local =
        FastInterpolation ? spline.GetOrientationFast(tf) : spline.GetOrientation(tf);
    return spline.transform()->Rotation() * local;
}

void SplineWalkerBase::PlaceAtStart() {
    const engine::Spline& spline = *Spline;
    const float tf = StartTF(spline);
    const engine::Vector3 local = FastInterpolation ? spline.InterpolateFast(tf) : spline.Interpolate(tf);
    const engine::Vector3 target = spline.ToWorldPosition(local);
    // The threshold is about 0.01 mm of distance; closer than that, the position is left
    // untouched.
    if ((transform()->Position() - target).SqrMagnitude() >= kSamePositionSqr) {
        transform()->SetPosition(target);
    }
    if (!SetOrientation) {
        return;
    }
    const engine::Quaternion facing = Facing(spline, tf);
    if (engine::Quaternion::Dot(transform()->Rotation(), facing) <= kSameRotationDot) {
        transform()->SetRotation(facing);
    }
}

}  // namespace game
