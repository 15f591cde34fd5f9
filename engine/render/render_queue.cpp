/*
 * Turns the scene's renderers into draw lists: opaque instanced batches, a blended list sorted by
 * depth, and shadow caster batches. BeginFrame gathers the drawable renderers once into items_,
 * which the later steps share, so it has to run before any view is built. BuildView then culls
 * them for one camera and stamps the visible ones with the frame number. BuildShadow needs a view
 * already filled by BuildView and reuses the detail levels chosen there, so it belongs before the
 * next camera's BuildView. IsVisible stands apart and tests the current state without items_.
 */
#include "engine/render/render_queue.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/render/light.hpp"
#include "engine/render/lod_group.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_settings.hpp"

namespace engine {
namespace {

bool Drawable(const MeshRenderer& r) { return r.mesh && r.material && !r.mesh->indices.empty(); }

bool InMask(const Camera& camera, const Component& c) { return camera.cullingMask.Contains(c.gameObject()->layer()); }

float FarCornerSqrDistance(const Bounds& box, Vector3 eye) {
    const Vector3 d = box.center - eye;
    // Mirroring the offset into the positive octant makes the far corner simply offset plus
    // extents: offset (3, 0, 4) with extents of 1 gives (4, 1, 5), squared 42.
    const Vector3 far{std::fabs(d.x) + box.extents.x, std::fabs(d.y) + box.extents.y, std::fabs(d.z) + box.extents.z};
    return far.SqrMagnitude();
}

// True when the box's shadow, swept along the sun direction `dir` down to height `bottom`
// (no shadow falls lower than the view slice reaches), can land inside `slice`.
bool ShadowReaches(const Bounds& box, Vector3 dir, float bottom, const Frustum& slice) {
    if (slice.Intersects(box)) {
        return true;
    }
    if (dir.y > -0.05f) {
        return true;  // grazing or upward light: shadows run too far to bound cheaply
    }
    // Distance along `dir` until the box top reaches `bottom`: top 10, bottom 0 and dir.y -0.5
    // give 20. A box wholly below gets 0 and is not swept upwards. The check above keeps the
    // divisor at 0.05 or more.
    const float drop = std::max(0.0f, box.Max().y - bottom) / -dir.y;
    // One box around the start and end positions covers more than the true sweep, so the test may
    // keep a caster too many but does not lose one along the way.
    Bounds swept = box;
    swept.Encapsulate(Bounds(box.center + dir * drop, box.Size()));
    return slice.Intersects(swept);
}

}  // namespace

void RenderQueue::BeginFrame(std::uint64_t frame) {
    frame_ = frame;
    // From here isVisible() is false for renderers stamped in earlier frames, until BuildView
    // stamps them again. Frame 0 would never count as visible, since isVisible() reads 0 as not
    // drawn.
    MeshRenderer::lastFrame_ = frame;
    items_.clear();
    for (MeshRenderer* r : MeshRenderer::All()) {
        // A source folded into a live static batch is drawn by the batch.
        if (!Drawable(*r) || (r->staticBatch_.Id() != 0 && r->staticBatch_)) {
            continue;
        }
        const Matrix4x4& model = r->transform()->LocalToWorldMatrix();
        items_.push_back({r, model, TransformBounds(r->mesh->bounds, model), r->mesh->TriangleCount()});
    }
}

// Sorting puts equal mesh and material pairs side by side, and each run becomes one batch over a
// contiguous range of `instances`. Items (M1, A), (M2, A), (M1, A) give a batch starting at 0 with
// 2 instances and one starting at 2 with 1.
void RenderQueue::Batch(const std::vector<const Item*>& visible, Vector3 eye, std::vector<RenderBatch>& batches,
                        std::vector<Matrix4x4>& instances) {
    batches.clear();
    instances.clear();
    std::vector<const Item*> sorted = visible;
    std::sort(sorted.begin(), sorted.end(), [eye](const Item* a, const Item* b) {
        const Mesh* ma = a->renderer->mesh.get();
        const Mesh* mb = b->renderer->mesh.get();
        if (ma != mb) {
            return ma->id() < mb->id();
        }
        const Material* ta = a->renderer->material.get();
        const Material* tb = b->renderer->material.get();
        if (ta != tb) {
            return ta < tb;
        }
        // Distance may only break ties: compared earlier, it would scatter equal pairs and split
        // them into many small batches.
        return a->bounds.SqrDistance(eye) < b->bounds.SqrDistance(eye);
    });
    for (const Item* item : sorted) {
        const Mesh* mesh = item->renderer->mesh.get();
        const Material* material = item->renderer->material.get();
        if (batches.empty() || batches.back().mesh != mesh || batches.back().material != material) {
            batches.push_back({mesh, material, static_cast<std::uint32_t>(instances.size()), 0});
        }
        instances.push_back(item->model);
        ++batches.back().instanceCount;
    }
    // Batches run front to back by the far corner of their nearest instance (the first, as
    // sorted above): with combined static cells that orders most of the scene, so early depth
    // rejection works across materials too, and a large ground under everything goes last.
    std::vector<float> nearest(batches.size());
    std::vector<std::uint32_t> order(batches.size());
    for (std::size_t i = 0; i < batches.size(); ++i) {
        order[i] = static_cast<std::uint32_t>(i);
    }
    // `sorted` still runs in the order the batches were cut, so adding up the counts lands on the
    // first item of each: counts 2 and 1 give positions 0 and 2.
    std::size_t at = 0;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        nearest[i] = FarCornerSqrDistance(sorted[at]->bounds, eye);
        at += batches[i].instanceCount;
    }
    std::stable_sort(order.begin(), order.end(), [&nearest](std::uint32_t a, std::uint32_t b) { return nearest[a] < nearest[b]; });
    std::vector<RenderBatch> byDistance;
    byDistance.reserve(batches.size());
    // Only the batch records move. The matrices stay put, since each batch carries its own start
    // index.
    for (const std::uint32_t i : order) {
        byDistance.push_back(batches[i]);
    }
    batches.swap(byDistance);
}

void RenderQueue::BuildView(const Camera& camera, RenderView& out) {
    out.camera = &camera;
    out.pixelRect = camera.PixelRect();
    out.view = camera.WorldToCameraMatrix();
    out.projection = camera.ProjectionMatrix();
    out.viewProjection = out.projection * out.view;
    const Transform* t = camera.transform();
    out.position = t->Position();
    out.right = t->Right();
    out.up = t->Up();
    out.forward = t->Forward();
    out.frustum = Frustum::FromMatrix(out.viewProjection);
    // Levels have to be updated for this camera before the loop below, because PassesLod depends
    // on the group's current choice.
    for (LODGroup* group : LODGroup::All()) {
        group->UpdateLevel(camera);
    }
    scratch_.clear();
    out.triangles = 0;
    for (const Item& item : items_) {
        if (InMask(camera, *item.renderer) && item.renderer->PassesLod() && out.frustum.Intersects(item.bounds)) {
            scratch_.push_back(&item);
            item.renderer->visibleFrame_ = frame_;
            // A static batch is culled as a whole, so its sources count as visible whenever the
            // batch is drawn, even if one of them lies outside the view.
            for (const Ref<MeshRenderer>& source : item.renderer->batchSources_) {
                if (MeshRenderer* r = source.Get()) {
                    r->visibleFrame_ = frame_;
                }
            }
            out.triangles += item.triangles;
        }
    }
    // Taken before the split below, so the count includes see-through renderers.
    out.visibleRenderers = scratch_.size();
    // See-through surfaces leave the batches and join the blended list.
    const auto firstTransparent = std::stable_partition(
        scratch_.begin(), scratch_.end(), [](const Item* item) { return !item->renderer->material->IsTransparent(); });
    // The tail is copied out first, as the erase that follows drops those entries from scratch_.
    transparentScratch_.assign(firstTransparent, scratch_.end());
    scratch_.erase(firstTransparent, scratch_.end());
    // Batch clears `instances`, so it must come before the see-through matrices are appended
    // below.
    Batch(scratch_, out.position, out.batches, out.instances);
    out.transparentBatches.clear();
    out.transparent.clear();
    for (const Item* item : transparentScratch_) {
        const auto index = static_cast<std::uint32_t>(out.transparentBatches.size());
        // Each see-through mesh gets a batch of its own so it can be ordered by depth among the
        // others. After 10 opaque instances the first one starts at matrix 10 but has batch index
        // 0.
        out.transparentBatches.push_back({item->renderer->mesh.get(), item->renderer->material.get(),
                                          static_cast<std::uint32_t>(out.instances.size()), 1});
        out.instances.push_back(item->model);
        out.transparent.push_back({TransparentDraw::Kind::Mesh, Depth(out, item->bounds.center), index, 0});
    }
    // Emptied even when effects are off, so a reused view keeps no pointers from an earlier frame.
    out.glows.clear();
    out.particles.clear();
    if (camera.drawEffects && RenderSettings::effects) {
        GatherEffects(camera, out);
    }
    // Back to front; equal depths keep the order they were gathered in.
    std::stable_sort(out.transparent.begin(), out.transparent.end(),
                     [](const TransparentDraw& a, const TransparentDraw& b) { return a.depth > b.depth; });
}

float RenderQueue::Depth(const RenderView& view, Vector3 point) {
    // Measured along the view axis, not in a straight line: a point 4 ahead and 3 to the side has
    // depth 4, not 5. Points behind the camera come out negative.
    return Vector3::Dot(point - view.position, view.forward);
}

void RenderQueue::GatherEffects(const Camera& camera, RenderView& out) {
    for (const GlowSprite* glow : GlowSprite::All()) {
        if (glow->brightness > 0.0f && InMask(camera, *glow) && out.frustum.Contains(glow->transform()->Position())) {
            const auto index = static_cast<std::uint32_t>(out.glows.size());
            out.glows.push_back(glow);
            out.transparent.push_back({TransparentDraw::Kind::Glow, Depth(out, glow->transform()->Position()), index, 0});
        }
    }
    for (const ParticleSystem* ps : ParticleSystem::All()) {
        if (ps->particleCount() == 0 || !InMask(camera, *ps)) {
            continue;
        }
        const auto index = static_cast<std::uint32_t>(out.particles.size());
        out.particles.push_back(ps);
        const std::vector<ParticleSystem::Particle>& particles = ps->Particles();
        // Every particle becomes its own entry, with the system's index and its own, so that puffs
        // of different systems, glows and see-through meshes can interleave by depth.
        for (std::size_t p = 0; p < particles.size(); ++p) {
            out.transparent.push_back({TransparentDraw::Kind::Particle, Depth(out, ps->WorldPosition(particles[p])),
                                       index, static_cast<std::uint32_t>(p)});
        }
    }
}

void RenderQueue::BuildShadow(const RenderView& view, const Light& sun, ShadowView& out) const {
    const Camera& camera = *view.camera;
    const float nearPlane = std::max(1e-3f, camera.nearClipPlane);
    // Stays at least 1 beyond the near plane, so the slice keeps some depth even with a shadow
    // distance of 0.
    const float farPlane = std::max(nearPlane + 1.0f, std::min(camera.farClipPlane, RenderSettings::shadowDistance));
    // Bounding sphere of the covered slice of the view: stable under camera rotation.
    Vector3 corners[8];
    Vector3 center;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: bit 0 is x, bit 1 is y, bit 2 is near or far, so i = 5
        // is (1, 0, farPlane).
        const float depth = (i & 4) != 0 ? farPlane : nearPlane;
        corners[i] = camera.ViewportToWorldPoint({static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1), depth});
        center += corners[i] / 8.0f;
    }
    float radius = 1.0f;
    for (const Vector3& c : corners) {
        radius = std::max(radius, Vector3::Distance(c, center));
    }
    // Rounding up hides tiny float changes in the radius, which would otherwise alter the texel
    // size from frame to frame and undo the snapping below.
    radius = std::ceil(radius);
    const Vector3 dir = sun.Direction();
    // LookAt needs an up vector that is not parallel to the view direction, so a sun within about
    // 8 degrees of vertical uses forward instead.
    const Vector3 upHint = std::fabs(dir.y) > 0.99f ? Vector3::forward : Vector3::up;
    // Snap the centre to whole shadow texels in light space so edges do not crawl.
    const Matrix4x4 lightRot = Matrix4x4::LookAt(Vector3::zero, dir, upHint);
    // The rotation is built at the origin, independent of the centre; a matrix that followed the
    // centre would leave no fixed grid to snap to.
    Vector3 ls = lightRot.MultiplyPoint3x4(center);
    // Radius 64 at resolution 2048 gives 128 / 2048 = 0.0625, so x = 10.1 snaps to 161 * 0.0625 =
    // 10.0625. Depth is left alone, as moving along the light does not shift texels.
    const float texel = 2.0f * radius / static_cast<float>(std::max(256, RenderSettings::shadowResolution));
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    center = lightRot.Inverse().MultiplyPoint3x4(ls);
    // Casters up to this far towards the sun still throw shadows into the slice.
    constexpr float kPullBack = 150.0f;
    const Vector3 eye = center - dir * (radius + kPullBack);
    const Matrix4x4 lightView = Matrix4x4::LookAt(eye, center, upHint);
    // The far plane just reaches the other side of the sphere: with radius 42 the eye is 192
    // before the centre, and 2 * 42 + 150 = 234 = 192 + 42.
    const Matrix4x4 lightProj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + kPullBack);
    out.lightViewProjection = lightProj * lightView;
    const Frustum lightFrustum = Frustum::FromMatrix(out.lightViewProjection);
    // The view slice itself: the camera frustum cut at the shadow distance.
    Frustum slice = view.frustum;
    const Vector3 forward = camera.transform()->Forward();
    // The new plane faces back towards the camera. `slice` is a copy, so the view's own frustum
    // keeps its full range.
    slice.planes[5] = Plane(-forward, view.position + forward * farPlane);
    float sliceBottom = corners[0].y;
    for (const Vector3& c : corners) {
        sliceBottom = std::min(sliceBottom, c.y);
    }
    std::vector<const Item*> casters;
    for (const Item& item : items_) {
        // Casters are not tested against the camera frustum alone, as an object off screen can
        // still throw a shadow into view.
        if (item.renderer->castShadows && InMask(camera, *item.renderer) && item.renderer->PassesLod() &&
            lightFrustum.Intersects(item.bounds) && ShadowReaches(item.bounds, dir, sliceBottom, slice)) {
            casters.push_back(&item);
        }
    }
    // Distances are measured from the light's eye, so the batches run front to back as the shadow
    // map sees them.
    Batch(casters, eye, out.batches, out.instances);
    out.enabled = true;
}

bool RenderQueue::IsVisible(const MeshRenderer& renderer, const Camera& camera) {
    if (!renderer.isActiveAndEnabled() || !Drawable(renderer) || !InMask(camera, renderer)) {
        return false;
    }
    if (const LODGroup* group = renderer.lodGroup(); group != nullptr && group->isActiveAndEnabled()) {
        // SelectLevel rather than UpdateLevel, so that asking does not change the level the group
        // has stored.
        const int level = group->SelectLevel(camera);
        // Mask 5 means levels 0 and 2: level 2 tests 5 & 4 and passes, level 1 tests 5 & 2 and
        // fails.
        if (level < 0 || (renderer.lodLevels_ & (1u << static_cast<unsigned>(level))) == 0) {
            return false;
        }
    }
    const Frustum frustum = Frustum::FromMatrix(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
    return frustum.Intersects(renderer.WorldBounds());
}

}  // namespace engine
