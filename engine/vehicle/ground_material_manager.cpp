/*
 * Resolves a surface by scanning the table in order, so the first of two entries with equal names
 * wins.
 */
#include "engine/vehicle/ground_material_manager.hpp"

#include "engine/physics/collider.hpp"

namespace engine {

const GroundMaterial& GroundMaterialManager::Find(std::string_view name) const {
    if (!name.empty()) {
        for (const GroundMaterial& material : materials) {
            if (material.name == name) {
                return material;
            }
        }
    }
    // The reference points into this object and lasts no longer.
    return defaultMaterial;
}

const GroundMaterial& GroundMaterialManager::GetGroundMaterial(const Collider* collider) const {
    return collider == nullptr ? defaultMaterial : Find(collider->materialName());
}

}  // namespace engine
