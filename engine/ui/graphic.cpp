/*
 * Works out a graphic's final colour from its base colour and two clock-driven fades, one for the
 * tint and one for extra alpha. Populate adds the group alpha and hands visible graphics to the
 * subclass's OnPopulate.
 */
#include "engine/ui/graphic.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas_group.hpp"

namespace engine {

Color Graphic::ColorFade::Value() const {
    // Covers immediate changes and the default fade, and avoids dividing by zero.
    if (duration <= 0.0f) {
        return to;
    }
    const float now = unscaled ? Time::unscaledTime : Time::time;
    return Color::Lerp(from, to, (now - start) / duration);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Color Graphic::CurrentTint() const { return tint_.Value(); }

Color Graphic::CurrentColor() const {
    Color c = color * tint_.Value();
    // Only the alpha of this fade is used; its colour channels are ignored.
    c.a *= alphaFade_.Value().a;
    return c;
}

float Graphic::EffectiveAlpha() const { return CurrentColor().a * CanvasGroup::AlphaAt(*gameObject()); }

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Starting from the present value keeps an interrupted fade from jumping.
    const Color now = alphaFade_.Value();
    alphaFade_ = ColorFade{now, Color(1.0f, 1.0f, 1.0f, std::clamp(alpha, 0.0f, 1.0f)),
                           ignoreTimeScale ? Time::unscaledTime : Time::time, duration, ignoreTimeScale};
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    const Color now = tint_.Value();
    if (!useAlpha) {
        target.a = now.a;
    }
    tint_ = ColorFade{now, target, ignoreTimeScale ? Time::unscaledTime : Time::time, duration, ignoreTimeScale};
}

void Graphic::Populate(DrawList2D& list, const RectTransform::Placement& placement, float groupAlpha) const {
    Color c = CurrentColor();
    c.a *= groupAlpha;
    DrawContext context{placement, Color32(c)};
    // Tested after conversion to Color32, so an alpha too small for its integer range is skipped
    // too.
    if (context.color.a == 0) {
        return;
    }
    OnPopulate(list, context);
}

void Graphic::Awake() {
    if (GetComponent<RectTransform>() == nullptr) {
        gameObject()->AddComponent<RectTransform>();
    }
}

}  // namespace engine
