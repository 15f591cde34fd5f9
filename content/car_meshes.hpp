#pragma once

#include <array>
#include <memory>

#include "content/car_tuning.hpp"

namespace engine {
class Mesh;
}

namespace content {

/// Levels of detail of every car's body; the wheels have one level fewer (the farthest body
/// level has them baked in).
inline constexpr int kCarLodLevels = 5;

/// Body proportions in the car's frame (origin at wheel attachment height, +Z forward), metres.
struct CarBodyFrame {
    /// Height of the wheel attachment (the car's origin) above the ground at rest.
    static constexpr float kRestAttachmentHeight = 0.45f;

    float length = 0.0f;
    float width = 0.0f;
    /// Underside of the body.
    float bottom = 0.0f;
    /// Top of the lower body.
    float beltLine = 0.0f;
    /// Top of the cabin.
    float roof = 0.0f;
    float cabinLength = 0.0f;
    /// Cabin centre along Z.
    float cabinOffset = 0.0f;
    float wheelbase = 0.0f;
    float track = 0.0f;
    float wheelRadius = 0.0f;

    /// The frame of a car of the given tuning (size and shape).
    static CarBodyFrame Of(const CarTuning& tuning);
};

/// The meshes of one car, built once per car and shared by the template and every copy: no car
/// edits them (vehicle damage denting stays off for the game's cars).
struct CarMeshes {
    /// Body shell by level of detail: 0 has every detail, 4 is one box with the wheels baked in.
    std::array<std::shared_ptr<engine::Mesh>, kCarLodLevels> body;
    /// One wheel by level of detail (shared by the four wheels).
    std::array<std::shared_ptr<engine::Mesh>, kCarLodLevels - 1> wheel;
    /// Dashboard and seats.
    std::shared_ptr<engine::Mesh> interior;
    std::shared_ptr<engine::Mesh> steeringWheel;
    /// A police car's roof light bar; empty for a civil car.
    std::shared_ptr<engine::Mesh> lightBar;

    /// Every mesh of a car of `tuning` in frame `frame`, with the police livery and light bar
    /// when `police`.
    static std::shared_ptr<const CarMeshes> Build(const CarTuning& tuning, const CarBodyFrame& frame, bool police);
};

}  // namespace content
