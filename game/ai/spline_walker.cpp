#include "game/ai/spline_walker.hpp"

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

#include <cmath>

namespace game {

namespace {

// Below this squared distance (m^2) the object counts as standing on its start point.
constexpr float kSamePositionSqr = 9.9999994e-11f;
// Above this quaternion dot product the object counts as already facing the spline.
constexpr float kSameRotationDot = 0.999999f;

}  // namespace

void SplineWalker::Start() {
    StartRoutine(StartSequence());
}

engine::Routine SplineWalker::StartSequence() {
    tf_ = InitialF;
    Speed = std::fabs(Speed);
    if (!Spline) {
        co_return;
    }
    while (Spline && !Spline->initialized()) {
        co_await engine::NextFrame{};
    }
    if (Spline) {
        PlaceAtStart();
    }
}

void SplineWalker::Update() {
    if (UpdateIn == UpdateMethod::Update) {
        Advance(engine::Time::deltaTime);
    }
}

void SplineWalker::LateUpdate() {
    if (UpdateIn == UpdateMethod::LateUpdate) {
        Advance(engine::Time::deltaTime);
    }
}

void SplineWalker::FixedUpdate() {
    if (UpdateIn == UpdateMethod::FixedUpdate) {
        Advance(engine::Time::deltaTime);
    }
}

void SplineWalker::Advance(float deltaTime) {
    engine::Spline* spline = Spline.Get();
    if (spline == nullptr || !spline->initialized()) {
        return;
    }
    int dir = Dir();
    const float amount = Speed * deltaTime;
    engine::Vector3 point;
    if (MoveByWorldUnits) {
        point = FastInterpolation ? spline->MoveByLengthFast(tf_, dir, amount, Clamping)
                                  : spline->Move(tf_, dir, amount, Clamping);
    } else {
        point = FastInterpolation ? spline->MoveByFast(tf_, dir, amount, Clamping)
                                  : spline->MoveBy(tf_, dir, amount, Clamping);
    }
    transform()->SetPosition(spline->ToWorldPosition(point));
    if (SetOrientation) {
        transform()->SetRotation(Facing(*spline, tf_));
    }
    Forward = dir >= 0;
}

engine::Quaternion SplineWalker::Facing(const engine::Spline& spline, float tf) const {
    const engine::Quaternion local =
        FastInterpolation ? spline.GetOrientationFast(tf) : spline.GetOrientation(tf);
    return spline.transform()->Rotation() * local;
}

void SplineWalker::PlaceAtStart() {
    const engine::Spline& spline = *Spline;
    const engine::Vector3 local =
        FastInterpolation ? spline.InterpolateFast(InitialF) : spline.Interpolate(InitialF);
    const engine::Vector3 target = spline.ToWorldPosition(local);
    if ((transform()->Position() - target).SqrMagnitude() >= kSamePositionSqr) {
        transform()->SetPosition(target);
    }
    if (!SetOrientation) {
        return;
    }
    const engine::Quaternion facing = Facing(spline, InitialF);
    if (engine::Quaternion::Dot(transform()->Rotation(), facing) <= kSameRotationDot) {
        transform()->SetRotation(facing);
    }
}

}  // namespace game
