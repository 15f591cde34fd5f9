#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

class RectTransform;

/// The root of a UI hierarchy, drawn into the screen overlay.
///
/// A root canvas covers the whole screen; its units are screen pixels divided by
/// `scaleFactor()`. With ScaleWithScreenSize the factor blends, in log space, the width ratio
/// and the height ratio to `referenceResolution` by `matchWidthOrHeight` (0 = width, 1 =
/// height). Canvases draw by `sortingOrder` (higher on top; equal orders keep hierarchy order).
/// A canvas below another canvas is part of it unless `overrideSorting` is set, in which case
/// it sorts on its own with its `sortingOrder` (pop-up lists, tooltips).
class Canvas final : public Behaviour {
public:
    /// How the canvas maps its units to pixels.
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    /// Scaling rule (default ScaleWithScreenSize).
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    /// Layout resolution the screens are designed for, canvas units.
    Vector2 referenceResolution{1280.0f, 720.0f};
    /// Blend between matching the width (0) and the height (1), 0..1.
    float matchWidthOrHeight = 0.5f;
    /// Pixels per canvas unit in ConstantPixelSize mode, > 0.
    float constantScaleFactor = 1.0f;
    /// Draw order among canvases: higher draws on top.
    int sortingOrder = 0;
    /// For a nested canvas: sort on its own by sortingOrder instead of drawing with its parent.
    bool overrideSorting = false;

    /// Screen pixels per canvas unit for the current Screen size, > 0.
    [[nodiscard]] float scaleFactor() const;
    /// True when no enabled Canvas sits above this one.
    [[nodiscard]] bool isRootCanvas() const;
    /// The root canvas this one belongs to (itself when it is a root).
    [[nodiscard]] Canvas* rootCanvas() const;
    /// The canvas's RectTransform (added on Awake when missing).
    [[nodiscard]] RectTransform* rectTransform() const;
    /// True when this canvas starts its own draw pass (a root, or overrideSorting).
    [[nodiscard]] bool IsSortRoot() const { return overrideSorting || isRootCanvas(); }

    /// Every canvas that is enabled on a live object (its OnEnable ran, its OnDisable has not),
    /// in the order they were enabled. Main thread only.
    [[nodiscard]] static const std::vector<Canvas*>& Enabled();

    ~Canvas() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<Canvas*>& Registry();
    void Unregister();
};

}  // namespace engine
