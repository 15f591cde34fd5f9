/*
 * Computes a canvas's pixel scale, finds its root and keeps the shared list of enabled canvases.
 * OnEnable enters a canvas in that list; OnDisable and the destructor take it out, so no destroyed
 * canvas stays listed.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) {
        return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    }
    // Only reached in ScaleWithScreenSize mode; a nested canvas with a constant size keeps its own
    // factor.
    if (!isRootCanvas()) {
        return rootCanvas()->scaleFactor();
    }
    const float refW = std::max(referenceResolution.x, 1.0f);
    const float refH = std::max(referenceResolution.y, 1.0f);
    const float logW = std::log2(static_cast<float>(std::max(Screen::width, 1)) / refW);
    const float logH = std::log2(static_cast<float>(std::max(Screen::height, 1)) / refH);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1280x720 reference, a 2560x720 screen and match 0.5, the logs are 1 and 0, giving
    // 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
        Canvas* above = t->gameObject()->GetComponent<Canvas>();
        // The climb goes on after a hit, so the topmost enabled canvas wins.
        if (above != nullptr && above->IsEnabled()) {
            root = above;
        }
    }
    return root;
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

std::vector<Canvas*>& Canvas::Registry() {
    static std::vector<Canvas*> enabled;
    return enabled;
}

const std::vector<Canvas*>& Canvas::Enabled() { return Registry(); }

void Canvas::Unregister() {
    std::vector<Canvas*>& enabled = Registry();
    enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
}

Canvas::~Canvas() { Unregister(); }

void Canvas::OnEnable() {
    // Prevents a duplicate entry if the canvas is already listed.
    Unregister();
    Registry().push_back(this);
}

void Canvas::OnDisable() { Unregister(); }

void Canvas::Awake() {
    if (GetComponent<RectTransform>() == nullptr) {
        gameObject()->AddComponent<RectTransform>();
    }
}

}  // namespace engine
