#include "game/ai/spline_walker_distance.hpp"

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"

#include <cmath>

namespace game {

namespace {

// Below this squared distance (m^2) the object counts as standing on its start point.
constexpr float kSamePositionSqr = 9.9999994e-11f;
// Above this quaternion dot product the object counts as already facing the spline.
constexpr float kSameRotationDot = 0.999999f;

}  // namespace

void SplineWalkerDistance::Start() {
    StartRoutine(StartSequence());
}

engine::Routine SplineWalkerDistance::StartSequence() {
    distance_ = InitialDistance;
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

void SplineWalkerDistance::Update() {
    if (UpdateIn == SplineWalker::UpdateMethod::Update) {
        Advance(engine::Time::deltaTime);
    }
}

void SplineWalkerDistance::LateUpdate() {
    if (UpdateIn == SplineWalker::UpdateMethod::LateUpdate) {
        Advance(engine::Time::deltaTime);
    }
}

void SplineWalkerDistance::FixedUpdate() {
    if (UpdateIn == SplineWalker::UpdateMethod::FixedUpdate) {
        Advance(engine::Time::deltaTime);
    }
}

void SplineWalkerDistance::Advance(float deltaTime) {
    engine::Spline* spline = Spline.Get();
    if (spline == nullptr || !spline->initialized()) {
        return;
    }
    int dir = Dir();
    float tf = spline->DistanceToTF(distance_);
    const float length = Speed * deltaTime;
    const engine::Vector3 point = FastInterpolation ? spline->MoveByLengthFast(tf, dir, length, Clamping)
                                                    : spline->Move(tf, dir, length, Clamping);
    distance_ = spline->TFToDistance(tf);
    transform()->SetPosition(spline->ToWorldPosition(point));
    if (SetOrientation) {
        transform()->SetRotation(Facing(*spline, tf));
    }
    Forward = dir >= 0;
}

engine::Quaternion SplineWalkerDistance::Facing(const engine::Spline& spline, float tf) const {
    const engine::Quaternion local =
        FastInterpolation ? spline.GetOrientationFast(tf) : spline.GetOrientation(tf);
    return spline.transform()->Rotation() * local;
}

void SplineWalkerDistance::PlaceAtStart() {
    const engine::Spline& spline = *Spline;
    const float tf = spline.DistanceToTF(InitialDistance);
    const engine::Vector3 point = FastInterpolation ? spline.InterpolateFast(tf) : spline.Interpolate(tf);
    const engine::Vector3 target = spline.ToWorldPosition(point);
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
