/*
 * Spreads a visibility test of many renderers over frames. OnEnable collects the renderers, shapes
 * the box and puts the whole list in q1; OnPreCull then takes entries from one queue, hands them
 * to Culling and appends them to the other, and the queues swap roles once the first runs out.
 * Awake has to come first, because it finds the box and camera that the later steps read.
 */
#include "game/world/simple_occlusion_culling.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game {

void SimpleOcclusionCulling::Awake() {
    box_ = GetComponent<engine::BoxCollider>();
    camera_ = GetComponent<engine::Camera>();
    if (engine::BoxCollider* box = box_.Get()) {
        box->SetEnabled(false);
    }
    renderers_.clear();
}

void SimpleOcclusionCulling::OnEnable() {
    renderers_.clear();
    for (const engine::Ref<engine::GameObject>& ref : objects) {
        if (engine::GameObject* object = ref.Get()) {
            for (engine::MeshRenderer* renderer :
                 object->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                renderers_.emplace_back(renderer);
            }
        }
    }
    if (engine::BoxCollider* box = box_.Get()) {
        const float aspect = engine::Screen::height > 0 ? static_cast<float>(engine::Screen::width) /
                                                              static_cast<float>(engine::Screen::height)
                                                        : 1.0f;
        // The centre lies half a depth past offsetZ, which puts the near face at offsetZ. At
        // 1920x1080 with size 50 and length 150 the box is about 177.8 x 100 x 150.
        box->SetCenter({0.0f, 0.0f, length * 0.5f + offsetZ});
        box->SetSize({2.0f * size * aspect, 2.0f * size, length});
    }
    q1.assign(renderers_.begin(), renderers_.end());
    q2.clear();
    q2.reserve(renderers_.size());
    head = 0;
    doingQ1 = true;
    const engine::Bounds bounds = BoxBounds();
    for (const engine::Ref<engine::MeshRenderer>& ref : renderers_) {
        // Renderers that are already off get tested at once, so one inside the box need not wait
        // for its turn in the queue.
        if (engine::MeshRenderer* renderer = ref.Get(); renderer != nullptr && !renderer->IsEnabled()) {
            Culling(*renderer, bounds);
        }
    }
}

void SimpleOcclusionCulling::OnDisable() {
    ShowAll();
}

void SimpleOcclusionCulling::ShowAll() {
    for (const engine::Ref<engine::MeshRenderer>& ref : renderers_) {
        if (engine::MeshRenderer* renderer = ref.Get(); renderer != nullptr && !renderer->IsEnabled()) {
            renderer->SetEnabled(true);
        }
    }
}

void SimpleOcclusionCulling::OnPreCull() {
    if (const engine::Camera* camera = camera_.Get(); camera != nullptr && !camera->isActiveAndEnabled()) {
        // The flag makes ShowAll run once per pause instead of on each call while the camera is
        // off.
        if (!paused_) {
            ShowAll();
            paused_ = true;
        }
        return;
    }
    paused_ = false;
    const engine::Bounds bounds = BoxBounds();
    auto& draining = doingQ1 ? q1 : q2;
    auto& filling = doingQ1 ? q2 : q1;
    for (int step = 0; step < stepSize; ++step) {
        // The swap ends the call even with steps left. With 50 renderers and stepSize 20, calls
        // test 20, 20 and 10; with 40, the third call tests none and just swaps.
        if (head >= draining.size()) {
            draining.clear();
            head = 0;
            doingQ1 = !doingQ1;
            return;
        }
        const engine::Ref<engine::MeshRenderer> ref = draining[head++];
        // An entry whose renderer is gone is not passed on, so it drops out of the rotation until
        // the next OnEnable.
        if (engine::MeshRenderer* renderer = ref.Get()) {
            Culling(*renderer, bounds);
            filling.push_back(ref);
        }
    }
}

void SimpleOcclusionCulling::Culling(engine::MeshRenderer& renderer, const engine::Bounds& box) {
    if (renderer.WorldBounds().Intersects(box)) {
        if (!renderer.IsEnabled()) {
            renderer.SetEnabled(true);
        }
        return;
    }
    // Returning here means the body is put to sleep at the change from shown to hidden, not on
    // each later test.
    if (!renderer.IsEnabled()) {
        return;
    }
    renderer.SetEnabled(false);
    if (engine::Transform* parent = renderer.transform()->parent()) {
        if (auto* body = parent->gameObject()->GetComponentInParent<engine::Rigidbody>()) {
            body->Sleep();
        }
    }
}

engine::Bounds SimpleOcclusionCulling::BoxBounds() const {
    if (const engine::BoxCollider* box = box_.Get()) {
        return box->bounds();
    }
    return engine::Bounds(transform()->Position(), engine::Vector3::zero);
}

}  // namespace game
