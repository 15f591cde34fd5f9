/*
 * Fuzzes the parsers of two JSON files, the car tunings and the game settings. The input bytes are
 * viewed as text and parsed, and FUZZ_CHECK then tests rules that must hold whatever the input
 * was. The seeds mix the shipped file with short hand-written documents that reach odd values and
 * broken syntax.
 */
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "content/car_tuning.hpp"
#include "engine/core/file_text.hpp"
#include "game/settings/game_settings_file.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace {

// A view, not a copy: it is good only while the input bytes live, and has no terminator to rely
// on.
std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The shipped file, so the fuzzer starts from every key the game uses.
std::string ShippedFile(const char* name) {
    // An unreadable file gives an empty seed, so the target still runs from the others.
    return engine::ReadFileText(std::filesystem::path(SIRENLINE_CONTENT_DIR) / "data" / name).value_or("");
}

// Absent passes; present must be finite and inside the inclusive range. A plain float converts to
// a filled optional, so colour channels and curve keys are always checked.
bool Within(std::optional<float> value, float min, float max) {
    return !value || (std::isfinite(*value) && *value >= min && *value <= max);
}

std::vector<std::string> CarTuningSeeds() {
    // The "Odd" seed aims at bad rows: mass 0 is under the minimum of 100, 1e39 is beyond a
    // float's maximum of about 3.4e38, two names differ only in case, and 3 is not an object.
    return {
        ShippedFile("cars.json"),
        R"({"cars": [{"name": "Van", "class": "B", "shape": "van", "mass": 1900, "color": [1, 0.5, 0]}]})",
        R"({"ai": {"A": {"speedAngleCurve": [[0, 1], [1, 0]], "minCurveSpeed": 6.5}}, "cars": [{"name": "A",
                "class": "A", "ai": {"patrolMaxSpeed": 20, "overrideControllerSetup": true}}]})",
        R"({"cars": [{"name": "Odd", "mass": 0, "travel": 1e39}, {"name": "odd"}, 3]})",
        "",
        "{"};
}

std::vector<std::string> GameSettingsSeeds() {
    return {
        ShippedFile("game_settings.json"),
        R"({"startingCredits": 5000, "fbDailyShare": {"startReward": 1, "increment": 2, "limit": 3, "hours": 4},
                "carSettings": [{"name": "C", "carClass": "C", "defaultState": "Locked", "selectable": true,
                "credits": 10, "isPoliceCar": false, "forcedUnlockMode": "ShareLink", "garageOrder": -2}]})",
        R"({"carSettings": [{"name": "A/B"}, {"name": "x"}, {"name": "X"}]})", "[]", ""};
}

}  // namespace

// cars.json: every accepted row holds only values inside their physical ranges.
SIRENLINE_FUZZ_TARGET_SEEDED(CarTuningsParse, CarTuningSeeds) {
    const content::CarTuningTable table = content::ParseCarTunings(AsText(data, size));
    for (const content::CarTuning& car : table.cars) {
        FUZZ_CHECK(!car.name.empty());
        FUZZ_CHECK(Within(car.mass, 100.0f, 20000.0f) && Within(car.maxDriveForce, 100.0f, 100000.0f));
        FUZZ_CHECK(Within(car.maxSpeed, 1.0f, 150.0f) && Within(car.steerAngle, 1.0f, 60.0f));
        FUZZ_CHECK(Within(car.tireFriction, 0.1f, 5.0f) && Within(car.antiRoll, 0.0f, 1.0f));
        FUZZ_CHECK(Within(car.spring, 1000.0f, 1e6f) && Within(car.damper, 0.0f, 1e5f));
        FUZZ_CHECK(Within(car.travel, 0.02f, 1.0f) && Within(car.length, 1.5f, 20.0f));
        FUZZ_CHECK(Within(car.width, 1.0f, 4.0f) && Within(car.height, 0.8f, 5.0f));
        for (const float channel : car.color) {
            FUZZ_CHECK(Within(channel, 0.0f, 1.0f));
        }
        for (const auto& key : car.ai.speedAngleCurve) {
            FUZZ_CHECK(Within(key[0], 0.0f, 1.0f) && Within(key[1], 0.0f, 1.0f));
        }
        // These two have no physical upper limit, so the check only rules out negative, infinite
        // and NaN values.
        const float most = std::numeric_limits<float>::max();
        FUZZ_CHECK(Within(car.ai.maxBrakeDistance, 0.0f, most) && Within(car.ai.minCurveSpeed, 0.0f, most));
    }
    FUZZ_CHECK(table.problems.empty() == table.ProblemText().empty());
}

// game_settings.json as the start-up check reads it.
SIRENLINE_FUZZ_TARGET_SEEDED(GameSettingsCheck, GameSettingsSeeds) {
    std::string error;
    // The verdict and the error text have to agree: empty when usable, filled when not.
    const bool usable = game::GameSettingsFile::Check(AsText(data, size), &error);
    FUZZ_CHECK(usable == error.empty());
}
