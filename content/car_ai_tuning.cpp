/*
 * Parses a JSON block of AI driver settings, layers one set of them over another and writes the
 * outcome into a driver component. A setting missing from the JSON stays unset through parsing and
 * merging, and at the end the driver keeps its own value for it. Parsing stops at the first bad
 * value and hands back nothing but the reason. The turn-speed curve travels as plain pairs and
 * becomes an engine curve only when it is applied, which relies on the parser having checked that
 * the angles rise.
 */
#include "content/car_ai_tuning.hpp"

#include "engine/math/animation_curve.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_ai.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/ai/vehicle_thief_ai.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <utility>

namespace content {
namespace {

// One number of a block: absent is fine, anything but a finite number within the bounds is an
// error. Strict lower bounds use `above`.
bool ReadNumber(const nlohmann::json& block, const char* key, float min, bool above,
                std::optional<float>& out, std::string& error) {
    const auto it = block.find(key);
    // A missing key leaves `out` empty and counts as success; ApplyTo later reads that as "keep
    // the driver's value".
    if (it == block.end()) {
        return true;
    }
    // Checked as read (a double): a float cast of a value past the float range is undefined.
    if (!it->is_number() || !(std::fabs(it->get<double>()) <= std::numeric_limits<float>::max())) {
        // Reached for a wrong type and for a number a float cannot hold, such as 1e39.
        error = fmt::format("\"{}\" is not a finite number", key);
        return false;
    }
    // The bound is tested on the narrowed value, the one that is stored. A strict bound of 0
    // therefore also refuses 1e-60, which becomes 0 as a float.
    const float value = static_cast<float>(it->get<double>());
    if (above ? value <= min : value < min) {
        error = fmt::format("\"{}\" is {}, must be {} {}", key, value, above ? "above" : "at least", min);
        return false;
    }
    out = value;
    return true;
}

bool ReadCurve(const nlohmann::json& block, std::vector<std::array<float, 2>>& out, std::string& error) {
    const auto it = block.find("speedAngleCurve");
    if (it == block.end()) {
        return true;
    }
    // Set before the checks so that each early return below carries it; the success path clears it
    // again.
    error = "\"speedAngleCurve\" must list two or more [angle, speed] pairs within 0..1, angles rising";
    if (!it->is_array() || it->size() < 2) {
        return false;
    }
    std::vector<std::array<float, 2>> keys;
    for (const nlohmann::json& key : *it) {
        // The shape is checked before the elements are read, because key[0] and key[1] need an
        // array of two.
        if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
            return false;
        }
        const double angle = key[0].get<double>();
        const double speed = key[1].get<double>();
        if (!(angle >= 0.0 && angle <= 1.0 && speed >= 0.0 && speed <= 1.0)) {
            return false;
        }
        // The rise is compared after narrowing to float. Curve divides by the difference of
        // neighbouring angles, so two doubles that round to the same float have to be refused
        // here.
        const std::array<float, 2> pair{static_cast<float>(angle), static_cast<float>(speed)};
        if (!keys.empty() && pair[0] <= keys.back()[0]) {
            return false;
        }
        keys.push_back(pair);
    }
    error.clear();
    // Assigned only once the whole list has passed, so a bad pair late in the list leaves `out`
    // untouched.
    out = std::move(keys);
    return true;
}

// Overwrites a value only when the refinement sets one; an unset value cannot clear an earlier
// setting.
template <typename T>
void Take(std::optional<T>& into, const std::optional<T>& from) {
    if (from) {
        into = from;
    }
}

}  // namespace

std::optional<CarAiTuning> CarAiTuning::FromJson(const nlohmann::json& block, std::string& error) {
    // Needed because find() on an array or a number reports any key as absent, so such a block
    // would otherwise pass as an empty one.
    if (!block.is_object()) {
        error = "the \"ai\" block is not an object";
        return std::nullopt;
    }
    CarAiTuning tuning;
    // The && chain stops at the first failure, so `error` names that value and no later one
    // overwrites it. Values already read sit in the local `tuning` and are dropped with it.
    const bool ok =
        ReadCurve(block, tuning.speedAngleCurve, error) &&
        ReadNumber(block, "maxBrakeDistance", 0.0f, false, tuning.maxBrakeDistance, error) &&
        ReadNumber(block, "agentMaxOffset", 0.0f, false, tuning.agentMaxOffset, error) &&
        ReadNumber(block, "minCurveSpeed", 0.0f, false, tuning.minCurveSpeed, error) &&
        ReadNumber(block, "speedFreeGas", 0.0f, false, tuning.speedFreeGas, error) &&
        ReadNumber(block, "brakingSpeedAccum", 0.0f, false, tuning.brakingSpeedAccum, error) &&
        ReadNumber(block, "brakingTireSleepThreshold", 0.0f, true, tuning.brakingTireSleepThreshold, error) &&
        ReadNumber(block, "patrolMaxSpeed", 0.0f, true, tuning.patrolMaxSpeed, error) &&
        ReadNumber(block, "patrolCircuitPathDistance", 0.0f, true, tuning.patrolCircuitPathDistance, error);
    if (!ok) {
        return std::nullopt;
    }
    // Only a JSON boolean is accepted; 1 or "true" rejects the block.
    if (const auto it = block.find("overrideControllerSetup"); it != block.end()) {
        if (!it->is_boolean()) {
            error = "\"overrideControllerSetup\" is not true or false";
            return std::nullopt;
        }
        tuning.overrideControllerSetup = it->get<bool>();
    }
    return tuning;
}

// The curve is replaced as a whole, not key by key, since mixing two lists could break the rising
// order. With minCurveSpeed 5 here and unset in the refinement, 5 stays; with 7 there, it becomes
// 7.
void CarAiTuning::Merge(const CarAiTuning& refinement) {
    if (!refinement.speedAngleCurve.empty()) {
        speedAngleCurve = refinement.speedAngleCurve;
    }
    Take(maxBrakeDistance, refinement.maxBrakeDistance);
    Take(agentMaxOffset, refinement.agentMaxOffset);
    Take(minCurveSpeed, refinement.minCurveSpeed);
    Take(speedFreeGas, refinement.speedFreeGas);
    Take(brakingSpeedAccum, refinement.brakingSpeedAccum);
    Take(brakingTireSleepThreshold, refinement.brakingTireSleepThreshold);
    Take(overrideControllerSetup, refinement.overrideControllerSetup);
    Take(patrolMaxSpeed, refinement.patrolMaxSpeed);
    Take(patrolCircuitPathDistance, refinement.patrolCircuitPathDistance);
}

// Keys (0, 1), (0.5, 0.5), (1, 0.4) have leg slopes -1 and -0.2, so the middle key gets -1 going
// in and -0.2 going out. With a single key the slope lookup would index before the start of the
// list, hence the check in ApplyTo.
engine::AnimationCurve CarAiTuning::Curve() const {
    // Each key's tangents are the slopes of its neighbouring legs, so every Hermite segment is
    // the straight line between its keys.
    const auto slope = [this](std::size_t from) {
        const auto& a = speedAngleCurve[from];
        const auto& b = speedAngleCurve[from + 1];
        return (b[1] - a[1]) / (b[0] - a[0]);
    };
    std::vector<engine::Keyframe> keys;
    const std::size_t count = speedAngleCurve.size();
    for (std::size_t k = 0; k < count; ++k) {
        // The last key has no leg after it and reuses the one before; the first key likewise takes
        // its outgoing slope for both sides.
        const float out = k + 1 < count ? slope(k) : slope(k - 1);
        const float in = k > 0 ? slope(k - 1) : out;
        keys.emplace_back(speedAngleCurve[k][0], speedAngleCurve[k][1], in, out);
    }
    return engine::AnimationCurve(keys);
}

// Call it after the controller has its setup, because a role driver copies the handling values
// found there.
void CarAiTuning::ApplyTo(game::VehicleAI& ai, bool roleDriver) const {
    if (speedAngleCurve.size() >= 2) {
        ai.speedAngleCurve = Curve();
    }
    ai.maxBrakeDistance = maxBrakeDistance.value_or(ai.maxBrakeDistance);
    ai.agentMaxOffset = agentMaxOffset.value_or(ai.agentMaxOffset);
    ai.minCurveSpeed = minCurveSpeed.value_or(ai.minCurveSpeed);
    ai.speedFreeGas = speedFreeGas.value_or(ai.speedFreeGas);
    ai.brakingSpeedAccum = brakingSpeedAccum.value_or(ai.brakingSpeedAccum);
    ai.brakingTireSleepThreshold = brakingTireSleepThreshold.value_or(ai.brakingTireSleepThreshold);
    // These two settings exist on one driver type each, so a block may set both and any other
    // driver ignores them.
    if (auto* police = dynamic_cast<game::VehiclePoliceAI*>(&ai)) {
        police->patrolMaxSpeed = patrolMaxSpeed.value_or(police->patrolMaxSpeed);
    }
    if (auto* thief = dynamic_cast<game::VehicleThiefAI*>(&ai)) {
        thief->patrolCircuitPathDistance =
            patrolCircuitPathDistance.value_or(thief->patrolCircuitPathDistance);
    }
    // Other drivers leave here with overrideControllerSetup as they had it, even when the tuning
    // sets it.
    if (!roleDriver) {
        return;
    }
    ai.overrideControllerSetup = overrideControllerSetup.value_or(ai.overrideControllerSetup);
    if (const auto* controller = ai.GetComponent<engine::VehicleController>()) {
        ai.tireFriction = controller->tireFriction;
        ai.antiRoll = controller->antiRoll;
        ai.forceCurveShape = controller->forceCurveShape;
        ai.aids = controller->aids;
    }
}

}  // namespace content
