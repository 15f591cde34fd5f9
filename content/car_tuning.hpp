#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/car_ai_tuning.hpp"

namespace content {

/// One car's look and handling, a row of content/data/cars.json. Values missing from a row
/// keep the class preset's (engine::VehicleSetup::ClassA/B/C) or these defaults. A value given
/// must lie in the physical range named beside it.
struct CarTuning {
    /// Catalogue name (non-empty).
    std::string name;
    /// "A" (fastest), "B" or "C".
    std::string carClass = "C";
    /// Body style: "hatch", "sedan", "van", "coupe", "suv" or "super".
    std::string shape = "sedan";
    /// Paint colour, linear 0..1 RGB.
    std::array<float, 3> color{0.7f, 0.7f, 0.7f};
    /// Body mass, kg (100..20000).
    std::optional<float> mass;
    /// Full-throttle drive force, newtons (100..100000).
    std::optional<float> maxDriveForce;
    /// Top of the forward drive range, m/s (1..150).
    std::optional<float> maxSpeed;
    /// Steer angle at full lock, degrees (1..60).
    std::optional<float> steerAngle;
    /// Tyre friction multiplier (0.1..5).
    std::optional<float> tireFriction;
    /// Anti-roll strength, 0..1.
    std::optional<float> antiRoll;
    /// Suspension spring (N/m, 1000..1000000), damper (N·s/m, 0..100000) and travel (m, 0.02..1).
    std::optional<float> spring;
    /// See spring.
    std::optional<float> damper;
    /// See spring.
    std::optional<float> travel;
    /// Body length (1.5..20), width (1..4) and height (0.8..5), metres.
    float length = 4.4f;
    /// See length.
    float width = 1.8f;
    /// See length.
    float height = 1.45f;
    /// How its AI drivers take the city: the class block of the file's "ai" object refined by
    /// the row's own "ai" object.
    CarAiTuning ai;
};

/// What a read of the tuning table gave: the rows that passed, and one line per problem found.
struct CarTuningTable {
    /// The accepted rows, in file order.
    std::vector<CarTuning> cars;
    /// Problems, each naming the car (or row) and the field: "car 'Van': mass: 0 is outside
    /// 100..20000 kg". Empty when the whole table is sound.
    std::vector<std::string> problems;

    /// The problems, one per line ("" when there are none).
    [[nodiscard]] std::string ProblemText() const;
};

/// Reads a tuning table text: {"ai": {"A": {...}, ...}, "cars": [{"name": ..., ...}, ...]}.
/// A row with no name, an unknown key, a repeated name, a value of the wrong type or outside
/// its range is left out; a rejected "ai" block is left out (the car keeps the other blocks'
/// values). Every such fault is a problem. Never throws.
CarTuningTable ParseCarTunings(std::string_view text);

/// Reads the tuning table `file`; a file that cannot be read gives one problem. Every problem
/// starts with the file's path. Logs nothing: callers report with their own context.
CarTuningTable LoadCarTunings(const std::filesystem::path& file);

}  // namespace content
