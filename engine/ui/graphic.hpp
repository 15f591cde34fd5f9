#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class DrawList2D;

/// Base of every drawable UI element: a colour, a raycast switch and its geometry.
///
/// The drawn colour is `color` times the current tint (Selectable colour transitions), with
/// alpha further multiplied by the cross-fade alpha and by every enabled CanvasGroup above.
/// Fades are evaluated from the clock when read, so they need no per-frame update.
class Graphic : public Behaviour {
public:
    /// What a graphic needs to emit its vertices.
    struct DrawContext {
        /// Where the graphic's rectangle lands on screen.
        RectTransform::Placement placement;
        /// Final vertex colour: colour, tint, fades and group alpha applied.
        Color32 color;
    };

    /// Base colour, 0..1 per component.
    Color color = Color::white;
    /// True when the pointer can hit this graphic.
    bool raycastTarget = true;

    /// The object's RectTransform (added on Awake when missing; nullptr before).
    [[nodiscard]] RectTransform* rectTransform() const;
    /// Colour times tint, alpha times the cross-fade alpha (CanvasGroups not included).
    [[nodiscard]] Color CurrentColor() const;
    /// Final alpha, 0..1: colour, tint, cross-fade and every enabled CanvasGroup above.
    [[nodiscard]] float EffectiveAlpha() const;
    /// Fades the extra alpha multiplier to `alpha` (0..1) over `duration` seconds (0 = now).
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    /// Fades the tint to `target` over `duration` seconds (0 = now); `useAlpha` false keeps
    /// the tint's alpha.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha = true);
    /// The current tint (white unless a Selectable set one).
    [[nodiscard]] Color CurrentTint() const;

    /// Appends this graphic's geometry to `list` at `placement` with the group alpha
    /// `groupAlpha` (0..1) of the enclosing CanvasGroups; nothing when fully transparent.
    void Populate(DrawList2D& list, const RectTransform::Placement& placement, float groupAlpha) const;

    void Awake() override;

protected:
    /// Emits the geometry; `context.color` already holds the final colour.
    virtual void OnPopulate(DrawList2D& list, const DrawContext& context) const = 0;

private:
    struct ColorFade {
        Color from = Color::white;
        Color to = Color::white;
        float start = 0.0f;
        float duration = 0.0f;
        bool unscaled = false;
        [[nodiscard]] Color Value() const;
    };

    ColorFade tint_;
    ColorFade alphaFade_;
};

}  // namespace engine
