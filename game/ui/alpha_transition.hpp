#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/math/animation_curve.hpp"

namespace game {

/// A splash screen that fades its whole content (every image, text and raw image below it) in
/// along `alphaCurve` when shown, can fade it out again, and reports the end of the fade-in.
///
/// Times are seconds of scaled game time. While shown it sits last among its siblings (on top);
/// once hidden it moves first.
class AlphaTransition : public engine::Behaviour {
public:
    /// Fired once each fade-in completes; never for a fade-out.
    engine::Event<> onAlphaFinish;
    /// Content alpha at the start of a fade-in, 0..1.
    float fromAlpha = 0.0f;
    /// Content alpha once shown, 0..1.
    float toAlpha = 1.0f;
    /// Seconds a fade takes, > 0.
    float alphaTime = 1.0f;
    /// Progress 0..1 of the fade to the curve's factor 0..1.
    engine::AnimationCurve alphaCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    /// Game time (s) at which the running fade started; 0 while inactive.
    float alphaStartTime = 0.0f;
    /// True once the running fade reached its end.
    bool isAlphaEnd = false;
    /// True while fading out.
    bool hiding = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Activates the object, which starts the fade-in.
    virtual void Show();
    /// With `force` deactivates at once; otherwise fades the content out from `toAlpha` and
    /// then deactivates the object.
    virtual void Hide(bool force);

private:
    void SetContentAlpha(float alpha);
};

}  // namespace game
