#include "engine/vehicle/vehicle_audio.hpp"

#include "engine/math/mathf.hpp"
#include "engine/vehicle/vehicle_controller.hpp"

#include <cmath>

namespace engine {

void VehicleAudio::Awake() {
    controller_ = GetComponent<VehicleController>();
}

void VehicleAudio::Update() {
    VehicleController* controller = controller_.Get();
    if (controller == nullptr) {
        gear_ = rpm_ = volume_ = tireVolume_ = 0.0f;
        return;
    }
    const Gearbox& box = controller->gearbox();
    gear_ = static_cast<float>(controller->gear());
    rpm_ = controller->engineRpm();
    const float revs = Mathf::InverseLerp(box.idleRpm, box.maxRpm, rpm_);
    pitch_ = Mathf::Lerp(minEnginePitch, maxEnginePitch, revs);
    const float throttle =
        std::isfinite(controller->throttleInput) ? std::fabs(controller->throttleInput) : 0.0f;
    volume_ = Mathf::Lerp(idleVolume, fullThrottleVolume, Mathf::Clamp01(throttle));
    float slip = 0.0f;
    for (const Wheel& wheel : controller->wheels()) {
        if (wheel.grounded) {
            slip = Mathf::Max(slip, wheel.slip.Magnitude());
        }
    }
    tireVolume_ =
        maxTireVolume * Mathf::Clamp01((slip - minTireSlip) / Mathf::Max(fullTireSlip - minTireSlip, 1e-3f));
}

}  // namespace engine
