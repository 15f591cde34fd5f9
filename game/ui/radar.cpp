/*
 * Tracks transforms and shows the bearing of each as an image on the radar. AddMarker pairs a
 * transform with a copied image in markers; the show, hide and remove calls look that entry up
 * through Find. Each frame Update settles the reference transform, drops entries whose transform
 * is gone and hands the others to PlaceMarker, which turns a bearing into a position on an arc or
 * a strip. Awake has to find the RawImage first, because PlaceMarker takes its sizes from it.
 */
#include "game/ui/radar.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "game/util/math_helper.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Bearings beyond this are shown at the side, never at the bottom.
constexpr float kMaxBearing = 90.0f;

}  // namespace

void Radar::Awake() {
    baseImage = GetComponent<engine::RawImage>();
}

// Linear search for the first entry tracking t. A null t is turned away first, since it could
// otherwise match an entry whose transform is gone.
std::shared_ptr<Radar::RadarMarker> Radar::Find(const engine::Transform* t) const {
    if (t == nullptr) {
        return nullptr;
    }
    const auto found =
        std::find_if(markers.begin(), markers.end(),
                     [t](const std::shared_ptr<RadarMarker>& entry) { return entry->tr == t; });
    return found != markers.end() ? *found : nullptr;
}

std::shared_ptr<Radar::RadarMarker> Radar::AddMarker(engine::Transform* t) {
    return AddMarker(t, markerTemplate.Get());
}

std::shared_ptr<Radar::RadarMarker> Radar::AddMarker(engine::Transform* t, const engine::Image* image) {
    if (t == nullptr) {
        engine::LogWarn("Radar '{}': no transform to track", gameObject()->name);
        return nullptr;
    }
    // Adding the same transform twice returns the first entry and ignores the new image.
    if (std::shared_ptr<RadarMarker> existing = Find(t)) {
        return existing;
    }
    engine::Image* copy = image != nullptr ? engine::Instantiate(image, engine::Vector3::zero,
                                                                 engine::Quaternion::identity, transform())
                                           : nullptr;
    if (copy == nullptr) {
        engine::LogWarn("Radar '{}': no marker image to track '{}'", gameObject()->name,
                        t->gameObject()->name);
        return nullptr;
    }
    if (engine::RectTransform* rect = copy->rectTransform()) {
        rect->anchoredPosition = engine::Vector2::zero;
    }
    copy->gameObject()->SetActive(true);
    auto entry = std::make_shared<RadarMarker>();
    entry->tr = t;
    entry->marker = copy;
    markers.push_back(entry);
    return entry;
}

void Radar::RemoveMarker(const engine::Transform* t) {
    const std::shared_ptr<RadarMarker> entry = Find(t);
    if (entry) {
        // The entry itself lives on while a caller still holds the pointer AddMarker returned.
        markers.erase(std::find(markers.begin(), markers.end(), entry));
    }
}

void Radar::SetMarkerActive(const engine::Transform* t, bool active) const {
    const std::shared_ptr<RadarMarker> entry = Find(t);
    engine::Image* image = entry ? entry->marker.Get() : nullptr;
    if (image != nullptr && image->gameObject()->activeSelf() != active) {
        image->gameObject()->SetActive(active);
    }
}

void Radar::ShowMarker(const engine::Transform* t) {
    SetMarkerActive(t, true);
}

void Radar::HideMarker(const engine::Transform* t) {
    SetMarkerActive(t, false);
}

void Radar::Show() {
    engine::LogDebug("ShowHealthbar");
    gameObject()->SetActive(true);
}

void Radar::Hide() {
    gameObject()->SetActive(false);
}

void Radar::Update() {
    // Looked up again whenever the reference is empty. With no main camera the markers keep their
    // last position, but dead entries are still dropped.
    if (!tr) {
        if (engine::Camera* camera = engine::Camera::main()) {
            tr = camera->transform();
        }
    }
    const engine::Transform* reference = tr.Get();
    for (std::size_t i = 0; i < markers.size();) {
        RadarMarker& entry = *markers[i];
        if (!entry.tr) {
            if (engine::Image* image = entry.marker.Get()) {
                engine::Destroy(image->gameObject());
            }
            markers.erase(markers.begin() + static_cast<std::ptrdiff_t>(i));
            // Erasing moved the next entry into slot i, so i must not advance.
            continue;
        }
        engine::Image* image = entry.marker.Get();
        if (reference != nullptr && image != nullptr) {
            PlaceMarker(entry, *image, *reference);
        }
        ++i;
    }
}

void Radar::PlaceMarker(RadarMarker& entry, engine::Image& image, const engine::Transform& reference) {
    engine::RectTransform* markerRect = image.rectTransform();
    const engine::RawImage* base = baseImage.Get();
    if (markerRect == nullptr || base == nullptr || base->rectTransform() == nullptr) {
        return;
    }
    relativeToTr = entry.tr->Position() - reference.Position();
    relativeToTr.y = 0.0f;
    // An object behind at bearing 150 is shown at 90, one at -120 is shown at -90.
    angleToTr =
        std::clamp(MathHelper::SignedAngle(reference.Forward(), relativeToTr), -kMaxBearing, kMaxBearing);
    const float baseHeight = base->rectTransform()->rect().height;
    if (radial) {
        // Zero bearing is the top of the arc, while cos and sin count from the x axis, hence 90
        // minus the bearing. With a base height of 200, a marker height of 40 and bearing 30, the
        // radius is 240, the polar angle 60 degrees, the position about (120, 208) and the
        // rotation 150 degrees.
        radius = baseHeight + markerRect->rect().height;
        const float polar = (90.0f - angleToTr) * kDegToRad;
        markerRect->anchoredPosition = engine::Vector2{std::cos(polar), std::sin(polar)} * radius;
        // Right axis = the anchored direction turned +90 degrees, so up points at the centre.
        markerRect->transform()->SetLocalRotation(
            engine::Quaternion::AngleAxis(180.0f - angleToTr, engine::Vector3::forward));
    } else {
        const float halfWidth = base->rectTransform()->rect().width * 0.5f;
        // The strip moves the marker sideways only and leaves its rotation alone.
        markerRect->anchoredPosition =
            engine::Vector2{MathHelper::NormalizeAngle(angleToTr, kMaxBearing) * halfWidth, 0.0f};
    }
}

}  // namespace game
