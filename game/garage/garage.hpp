#pragma once

#include <cstdint>

namespace game {

/// The garage screen. Only its mode type exists so far: the scene parameters that open the
/// garage carry it before the garage itself is built.
class Garage {
public:
    /// Which cars the garage offers; stored as a 32-bit signed integer.
    enum class GarageMode : std::int32_t {
        /// Every car of the catalogue.
        Normal = 0,
        /// Civil cars only (thief mode).
        Civil = 1,
        /// Police cars only (police mode).
        Police = 2,
    };
};

}  // namespace game
