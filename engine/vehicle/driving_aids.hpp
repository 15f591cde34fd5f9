#pragma once

namespace engine {

/// The four driving aids of a VehicleController, each a switch and a strength. The controller,
/// the AI drivers that tune it and the player's settings all carry this one struct and copy it
/// whole, so an aid added here reaches every role.
struct DrivingAids {
    /// Traction control: trims the drive force on wheels that would spin.
    bool tractionControl = true;
    /// Traction control strength, 0..1 (share of the excess drive force removed).
    float tractionControlRatio = 1.0f;
    /// Brake assist (anti-lock): trims the brake force on wheels that would lock.
    bool brakeAssist = true;
    /// Brake assist strength, 0..1 (share of the excess brake force removed).
    float brakeAssistRatio = 1.0f;
    /// Steering limit: lowers the steer angle with speed to what the front tyres can use.
    bool steeringLimit = true;
    /// Steering limit strength, 0..1 (0 = full lock at any speed, 1 = the usable angle).
    float steeringLimitRatio = 0.5f;
    /// Steering assist: counter-steers towards the direction of travel when the car slides.
    bool steeringAssist = true;
    /// Steering assist strength, 0..1 (degrees of counter-steer per degree of slide).
    float steeringAssistRatio = 0.5f;

    /// Aids at the given strengths (each 0..1), each switched on exactly when its strength is
    /// above 0.
    [[nodiscard]] static constexpr DrivingAids FromRatios(float traction, float brake, float limit,
                                                          float assist) noexcept {
        return {traction > 0.0f, traction, brake > 0.0f, brake, limit > 0.0f, limit, assist > 0.0f, assist};
    }

    /// Equal when every switch and strength is.
    [[nodiscard]] constexpr bool operator==(const DrivingAids&) const noexcept = default;
};

}  // namespace engine
