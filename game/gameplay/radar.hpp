#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace game {

/// The radar strip in front of the camera showing the bearing of a few tracked objects. For now
/// it carries its marker record and list; it grows its layout and updates with the radar work.
class Radar : public engine::Behaviour {
public:
    /// One tracked object and its image on the radar.
    struct RadarMarker {
        /// The tracked transform.
        engine::Ref<engine::Transform> tr;
        /// Its marker image on the radar.
        engine::Ref<engine::Image> marker;
    };

    /// Tracked objects, empty at construction.
    std::vector<std::shared_ptr<RadarMarker>> markers;
};

}  // namespace game
