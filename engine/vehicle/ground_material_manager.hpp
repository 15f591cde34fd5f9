#pragma once

#include "engine/core/behaviour.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;

/// The tyre-relevant properties of one kind of ground.
struct GroundMaterial {
    /// Surface name matched against Collider::materialName() ("Asphalt", "Grass"...).
    std::string name;
    /// Grip multiplier on the tyres' friction (0..~1.5, 1 = road).
    float grip = 1.0f;
    /// Extra rolling resistance, newtons per newton of tyre load (>= 0).
    float rollingResistance = 0.0f;
    /// Sliding tyres leave skid marks here.
    bool skidMarks = true;
    /// Sliding tyres raise smoke (or dust) here.
    bool smoke = true;
};

/// The scene's table of ground surfaces: vehicles look up the surface under each tyre by the
/// ground collider's material name. A vehicle whose `groundMaterialManager` is empty drives on
/// the default surface and shows no tyre effects.
class GroundMaterialManager : public Behaviour {
public:
    /// Known surfaces; names are matched exactly (case sensitive).
    std::vector<GroundMaterial> materials;
    /// The surface of colliders with an unknown or empty material name (and of no collider).
    GroundMaterial defaultMaterial{"Default"};

    /// The surface named `name`, or the default one.
    [[nodiscard]] const GroundMaterial& Find(std::string_view name) const;
    /// The surface of `collider` (by its material name), or the default one for nullptr.
    [[nodiscard]] const GroundMaterial& GetGroundMaterial(const Collider* collider) const;
};

}  // namespace engine
