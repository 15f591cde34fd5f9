#include "engine/vehicle/gearbox.hpp"

#include "engine/math/mathf.hpp"

#include <cmath>

namespace engine {

namespace {

// Rolling slower than this with the throttle pointing backwards selects reverse, m/s.
constexpr float kReverseSelectSpeed = 0.5f;

}  // namespace

float Gearbox::RpmInGear(int gear, float speed, float topSpeed, float reverseTopSpeed) const {
    const float gearTop = gear < 0 ? Mathf::Max(reverseTopSpeed, 0.1f)
                                   : Mathf::Max(topSpeed, 0.1f) * static_cast<float>(gear) /
                                         static_cast<float>(Mathf::Max(gearCount, 1));
    return Mathf::Clamp(maxRpm * std::fabs(speed) / gearTop, idleRpm, maxRpm);
}

void Gearbox::Update(float treadSpeed, float throttle, float topSpeed, float reverseTopSpeed) {
    const int top = Mathf::Max(gearCount, 1);
    if (treadSpeed < -kReverseSelectSpeed || (throttle < 0.0f && treadSpeed < kReverseSelectSpeed)) {
        gear_ = -1;
    } else if (gear_ < 0) {
        gear_ = 1;
    }
    if (gear_ > 0) {
        // One shift per update at most, like a real box; a fast change catches up over steps.
        const float rpm = RpmInGear(gear_, treadSpeed, topSpeed, reverseTopSpeed);
        if (rpm > shiftUpRpm && gear_ < top) {
            ++gear_;
        } else if (rpm < shiftDownRpm && gear_ > 1) {
            --gear_;
        }
        gear_ = Mathf::Min(gear_, top);
    }
    rpm_ = RpmInGear(gear_, treadSpeed, topSpeed, reverseTopSpeed);
}

void Gearbox::Reset() {
    gear_ = 1;
    rpm_ = idleRpm;
}

}  // namespace engine
