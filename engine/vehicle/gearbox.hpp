#pragma once

namespace engine {

/// A simple automatic gearbox that estimates the gear and engine speed from the driven
/// wheels' tread speed, for engine sounds and the instruments; it does not shape the drive force.
///
/// Gear g of `gearCount` reaches `maxRpm` at g / gearCount of the top speed. It shifts up above
/// `shiftUpRpm` and down below `shiftDownRpm`; gear -1 is reverse (up to the reverse top
/// speed), and the engine never reads below `idleRpm`.
class Gearbox {
public:
    /// Forward gears (>= 1).
    int gearCount = 5;
    /// Engine speed at rest, rpm.
    float idleRpm = 800.0f;
    /// Engine speed at the top of each gear, rpm (> idleRpm).
    float maxRpm = 6500.0f;
    /// Upshift point, rpm.
    float shiftUpRpm = 6000.0f;
    /// Downshift point, rpm (below shiftUpRpm × (gearCount - 1) / gearCount for clean shifts).
    float shiftDownRpm = 2500.0f;

    /// Advances the estimate: `treadSpeed` is the driven wheels' mean tread speed (m/s,
    /// negative backwards), `throttle` -1..1, top speeds in m/s (> 0).
    void Update(float treadSpeed, float throttle, float topSpeed, float reverseTopSpeed);
    /// Back to first gear at idle.
    void Reset();

    /// Current gear: -1 reverse, 1..gearCount forward.
    [[nodiscard]] int gear() const noexcept { return gear_; }
    /// Current engine speed, rpm (idleRpm..maxRpm).
    [[nodiscard]] float engineRpm() const noexcept { return rpm_; }

private:
    [[nodiscard]] float RpmInGear(int gear, float speed, float topSpeed, float reverseTopSpeed) const;

    int gear_ = 1;
    float rpm_ = 800.0f;
};

}  // namespace engine
