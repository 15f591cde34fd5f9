#pragma once

#include "engine/core/component.hpp"

#include <string>

namespace game {

/// Marks a pooled object that occlusion culling may manage: its pool and template names. Data
/// only; no operation reads it.
class PoolOcclusionCullingObject final : public engine::Component {
public:
    /// Name of the pool the object belongs to.
    std::string poolName;
    /// Name of the template the object was copied from.
    std::string prefabName;
    /// True on the template itself rather than on a copy.
    bool isPrefab = false;
};

}  // namespace game
