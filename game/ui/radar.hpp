#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"

#include <memory>
#include <vector>

namespace engine {
class Image;
class RawImage;
class Transform;
}  // namespace engine

namespace game {

/// The radar strip or half-circle in front of the camera showing the bearing of a few tracked
/// objects (in police mode, the thief).
///
/// Each frame every marker is placed by the signed bearing of its object from the reference
/// transform (the main camera by default), clamped to -90..90 degrees so that objects behind
/// are shown at the sides. A marker whose object is gone is destroyed and dropped. Hiding the
/// radar deactivates its object; the markers keep their state.
class Radar : public engine::Behaviour {
public:
    /// One tracked object and its image on the radar.
    struct RadarMarker {
        /// The tracked transform.
        engine::Ref<engine::Transform> tr;
        /// Its marker image on the radar.
        engine::Ref<engine::Image> marker;
    };

    /// Half-circle layout (true at construction) or straight strip (false).
    bool radial = true;
    /// The default marker image template (factory-made).
    engine::Ref<engine::Image> markerTemplate;
    /// The radar's own image, looked up on the same object when created.
    engine::Ref<engine::RawImage> baseImage;
    /// Scratch of the last marker update: tracked position minus reference, Y = 0 (metres).
    engine::Vector3 relativeToTr;
    /// Scratch of the last marker update: clamped bearing, degrees in -90..90 (+ = right).
    float angleToTr = 0.0f;
    /// Scratch of the last radial marker update: layout radius, canvas units.
    float radius = 0.0f;
    /// The reference transform; the main camera's when empty at update time.
    engine::Ref<engine::Transform> tr;
    /// Tracked objects in update order, empty at construction.
    std::vector<std::shared_ptr<RadarMarker>> markers;

    /// Tracks `t` with a copy of `markerTemplate`; see AddMarker(t, image).
    std::shared_ptr<RadarMarker> AddMarker(engine::Transform* t);
    /// The marker already tracking `t`, else a new one showing a copy of `image` parented under
    /// the radar at anchored position zero. Null (with a warning) without `t` or a copyable image.
    std::shared_ptr<RadarMarker> AddMarker(engine::Transform* t, const engine::Image* image);
    /// Stops tracking `t` (first match); its image is left in place.
    void RemoveMarker(const engine::Transform* t);
    /// Activates the image of the first marker tracking `t`.
    void ShowMarker(const engine::Transform* t);
    /// Deactivates the image of the first marker tracking `t`.
    void HideMarker(const engine::Transform* t);
    /// Logs "ShowHealthbar" (debug level) and activates the radar.
    void Show();
    /// Deactivates the radar.
    void Hide();

    void Awake() override;
    void Update() override;

private:
    [[nodiscard]] std::shared_ptr<RadarMarker> Find(const engine::Transform* t) const;
    void SetMarkerActive(const engine::Transform* t, bool active) const;
    void PlaceMarker(RadarMarker& entry, engine::Image& image, const engine::Transform& reference);
};

}  // namespace game
