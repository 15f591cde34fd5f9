/*
 * Picks which detail level of an object a camera should draw, from the object's size against the
 * height the view spans at its distance. The choice reaches the renderers through a bit mask:
 * Relink writes into each listed renderer a reference to its group and one bit per level that
 * lists it, and Unlink takes both back. Any change to the level list therefore has to be followed
 * by Relink, or the masks no longer match the level numbers. UpdateLevel stores the choice, while
 * SelectLevel computes it without side effects.
 */
#include "engine/render/lod_group.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/component_registry.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {
namespace {

ComponentRegistry<LODGroup>& Groups() {
    static ComponentRegistry<LODGroup> registry;
    return registry;
}

}  // namespace

LODGroup::~LODGroup() { Groups().Remove(this); }

const std::vector<LODGroup*>& LODGroup::All() { return Groups().Items(); }

void LODGroup::SetLODs(std::vector<LOD> lods) {
    if (static_cast<int>(lods.size()) > kMaxLevels) {
        LogWarn("LODGroup '{}': {} levels given, keeping {}", Name(), lods.size(), kMaxLevels);
        lods.resize(kMaxLevels);
    }
    // Must run before the list is replaced: the old list is what tells which renderers still point
    // at this group.
    Unlink();
    lods_ = std::move(lods);
    Relink();
}

void LODGroup::RemoveLevel(int index) {
    if (index < 0 || index >= lodCount()) {
        LogWarn("LODGroup '{}': no level {} to remove ({} levels)", Name(), index, lodCount());
        return;
    }
    // Renderers of the removed level stay owned by the group, so they stop drawing.
    for (const Ref<MeshRenderer>& r : lods_[static_cast<std::size_t>(index)].renderers) {
        if (MeshRenderer* renderer = r.Get()) {
            renderer->lodLevels_ = 0;
        }
    }
    lods_.erase(lods_.begin() + index);
    // Later levels have moved down by one, so their bits are rebuilt: after removing level 0, a
    // renderer of old level 2 goes from mask 4 to mask 2.
    Relink();
}

void LODGroup::Unlink() {
    for (const LOD& lod : lods_) {
        for (const Ref<MeshRenderer>& r : lod.renderers) {
            if (MeshRenderer* renderer = r.Get()) {
                renderer->lodGroup_ = Ref<LODGroup>();
                renderer->lodLevels_ = 0;
            }
        }
    }
}

void LODGroup::Relink() {
    for (const LOD& lod : lods_) {
        for (const Ref<MeshRenderer>& r : lod.renderers) {
            if (MeshRenderer* renderer = r.Get()) {
                renderer->lodLevels_ = 0;
            }
        }
    }
    // The masks were all cleared in a pass of their own because one renderer may sit in several
    // levels: listed in 0 and 2 it collects 1 | 4 = 5.
    for (std::size_t level = 0; level < lods_.size(); ++level) {
        for (const Ref<MeshRenderer>& r : lods_[level].renderers) {
            if (MeshRenderer* renderer = r.Get()) {
                renderer->lodGroup_ = Ref<LODGroup>(this);
                renderer->lodLevels_ |= 1u << static_cast<unsigned>(level);
            }
        }
    }
}

Bounds LODGroup::WorldBounds() const {
    bool any = false;
    Bounds box(transform()->Position(), Vector3::zero);
    for (const LOD& lod : lods_) {
        for (const Ref<MeshRenderer>& r : lod.renderers) {
            if (const MeshRenderer* renderer = r.Get()) {
                const Bounds b = renderer->WorldBounds();
                if (any) {
                    box.Encapsulate(b);
                } else {
                    // The first box replaces the start value instead of growing it, so the group's
                    // own position does not stretch the result.
                    box = b;
                    any = true;
                }
            }
        }
    }
    return box;
}

float LODGroup::ScreenRelativeHeight(const Camera& camera) const {
    const Bounds box = WorldBounds();
    const Vector3 s = box.Size();
    const float objectSize = size > 0.0f ? size : std::max({s.x, s.y, s.z});
    const Transform* cam = camera.transform();
    const float distance = Vector3::Distance(box.center, cam->Position());
    // Avoids dividing by zero when the camera sits at the centre; the huge value passes any
    // threshold in 0..1.
    if (distance <= 1e-3f) {
        return 1e6f;
    }
    const float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
    // With a 60 degree view at distance 10 this is 2 * 10 * tan(30°) = 11.55, so an object of size
    // 2 gets 0.173.
    const float viewHeight = 2.0f * distance * std::tan(fov * 0.5f * 3.14159265358979f / 180.0f);
    return objectSize / viewHeight;
}

int LODGroup::SelectLevel(const Camera& camera) const {
    if (lods_.empty()) {
        return -1;
    }
    if (forcedLevel_ >= 0) {
        // Clamped on use, not when set: a forced 4 shows level 2 of three, and level 4 once five
        // exist.
        return std::min(forcedLevel_, lodCount() - 1);
    }
    const float height = ScreenRelativeHeight(camera);
    // The first match wins, which is why thresholds must decrease: with 0.5, 0.2 and 0.05 a height
    // of 0.173 gives level 2.
    for (std::size_t i = 0; i < lods_.size(); ++i) {
        if (height >= lods_[i].screenRelativeTransitionHeight) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int LODGroup::UpdateLevel(const Camera& camera) {
    currentLevel_ = SelectLevel(camera);
    return currentLevel_;
}

void LODGroup::OnEnable() { Groups().Add(this); }

void LODGroup::OnDisable() { Groups().Remove(this); }

void LODGroup::OnDestroy() { Unlink(); }

}  // namespace engine
