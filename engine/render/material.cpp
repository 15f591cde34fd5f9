/*
 * Builds a shared material from colour, lighting flag and name; the other fields keep their
 * defaults.
 */
#include "engine/render/material.hpp"

#include <utility>

namespace engine {

std::shared_ptr<Material> Material::Create(Color color, bool lit, std::string name) {
    auto material = std::make_shared<Material>();
    material->name = std::move(name);
    material->color = color;
    material->lit = lit;
    return material;
}

}  // namespace engine
