/*
 * Decides which parts and levels of detail a car keeps in each role. Of starts from a table with
 * every flag set and clears what the role does not use; the AI roles get theirs from AiDriver, and
 * Garage starts from an empty table instead.
 */
#include "game/vehicle/car_role_parts.hpp"

namespace game {
namespace {

// Levels kept for distant AI, race and remote cars, and their transition heights.
const std::vector<int> kFarLods{2, 3, 4};
// Paired with kFarLods by position: level 2 gets 0.05, level 3 gets 0.02 and level 4 gets 0. Both
// lists must keep the same length.
const std::vector<float> kFarHeights{0.05f, 0.02f, 0.0f};
// The close level kept for the player's and the garage's cars.
const std::vector<int> kNearLods{0};
const std::vector<float> kNearHeights{0.0f};

// Flags default to false in the struct, so a new part has to be set here too, or even a car in
// mode None would lose it. The level lists stay empty.
CarRoleParts Everything() {
    CarRoleParts parts;
    parts.policeAI = parts.thiefAI = parts.raceDriverAI = parts.networkTestAI = true;
    parts.health = parts.navigationAgent = parts.interior = parts.rearViewCamera = true;
    parts.damage = parts.rigidbodyPause = parts.vehicleAudio = parts.viewParts = true;
    parts.driverFrontPivot = parts.brakeLights = parts.audioChild = parts.mapMarker = true;
    parts.network = parts.engineSmoke = true;
    return parts;
}

// An AI driver (police, thief or race): its own role AI, driven from afar.
CarRoleParts AiDriver(Car::Mode mode) {
    CarRoleParts parts = Everything();
    // For the three modes passed in, exactly one of these flags ends up true: Police gives true,
    // false, false.
    parts.policeAI = mode == Car::Mode::Police;
    parts.thiefAI = mode == Car::Mode::Thief;
    parts.raceDriverAI = mode == Car::Mode::Race;
    parts.networkTestAI = false;
    parts.interior = parts.rearViewCamera = parts.damage = parts.viewParts = false;
    parts.driverFrontPivot = parts.network = false;
    parts.lodLevels = kFarLods;
    parts.lodHeights = kFarHeights;
    return parts;
}

}  // namespace

CarRoleParts CarRoleParts::Of(Car::Mode mode) {
    CarRoleParts parts = Everything();
    switch (mode) {
        case Car::Mode::None:
            break;
        case Car::Mode::Player:
            parts.policeAI = parts.thiefAI = parts.raceDriverAI = parts.health = false;
            parts.lodLevels = kNearLods;
            parts.lodHeights = kNearHeights;
            break;
        case Car::Mode::Police:
        case Car::Mode::Thief:
        case Car::Mode::Race:
            parts = AiDriver(mode);
            break;
        case Car::Mode::Remote:
            // What stays set is the network part, vehicle audio, brake lights, audio child, map
            // marker and engine smoke.
            parts.navigationAgent = parts.policeAI = parts.thiefAI = parts.raceDriverAI = false;
            parts.networkTestAI = parts.health = parts.interior = parts.rearViewCamera = false;
            parts.rigidbodyPause = parts.damage = parts.viewParts = parts.driverFrontPivot = false;
            parts.lodLevels = kFarLods;
            parts.lodHeights = kFarHeights;
            break;
        case Car::Mode::Garage:
            // Drops every flag set by Everything, so a garage car is left with its near level and
            // none of the optional parts.
            parts = CarRoleParts{};
            parts.lodLevels = kNearLods;
            parts.lodHeights = kNearHeights;
            break;
    }
    return parts;
}

}  // namespace game
