/*
 * Turns the dial's needle: Start stores the offset and rest angles, and Update then changes only
 * the Z angle and eases the needle's local rotation towards it.
 */
#include "game/vehicle/gauge.hpp"

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "game/vehicle/session_view.hpp"
#include "game/vehicle/car.hpp"

namespace game {

void Gauge::Start() {
    eulerOffset = engine::Vector3(0.0f, 0.0f, angleOffset);
    targetEulerAngles = engine::Vector3(0.0f, 0.0f, angleOffset + fromAngle);
    if (engine::Transform* needle = arrow.Get()) {
        needle->Rotate(engine::Vector3(0.0f, 0.0f, targetEulerAngles.z), engine::Transform::Space::Self);
    }
}

void Gauge::Update() {
    const SessionView* session = gameplay.Get();
    if (!car_ && session != nullptr) {
        car_ = session->PlayerCar();
    }
    const Car* car = car_.Get();
    engine::Transform* needle = arrow.Get();
    if (car == nullptr || needle == nullptr) {
        return;
    }
    const float top = car->maxEngineRPM();
    // A maximum of zero or less gives the rest position instead of a division by zero.
    t = top > 0.0f ? engine::Mathf::Clamp01(car->engineRPM() / top) : 0.0f;
    // With the default fields, half speed gives 210 + (-30 - 210) * 0.5 = 90, and the offset makes
    // the target 45 degrees.
    a = fromAngle + (toAngle - fromAngle) * t;
    targetEulerAngles.z = eulerOffset.z + a;
    r = engine::Quaternion::Euler(targetEulerAngles);
    needle->SetLocalRotation(
        engine::Quaternion::Slerp(needle->LocalRotation(), r, slerpSpeed * engine::Time::deltaTime));
}

}  // namespace game
