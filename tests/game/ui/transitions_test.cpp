/*
 * Drives two panel transitions frame by frame and checks their alpha values, end events and
 * activation. AlphaTransition writes the alpha into the graphics' own colours, while Fade leaves
 * those colours alone and changes the colour they are drawn with. A test builds an inactive panel,
 * subscribes counters to the events, starts the transition and steps the simulated clock. The
 * counters show that an end is reported once, and the panel's active flag shows whether a fade-out
 * reached its proper end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/alpha_transition.hpp"
#include "game/ui/fade.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::GameObject;

// 60 frames per second: this many frames make one second of game time.
constexpr int kFramesPerSecond = 60;

// An inactive panel with an image on its root and a text child, before a sibling it should
// cover once shown; one frame has run, so the next frames advance the clock.
class TransitionTest : public TestWorld {
protected:
    // The panel is switched off before any component is added, so enabling happens later, when the
    // test shows or activates it, and the test can set fields first. Panel starts at sibling index
    // 0 and Other at 1.
    template <class T>
    T* MakePanel() {
        GameObject* root = MakeObject("Root");
        panel = MakeObject("Panel", root->transform());
        MakeObject("Other", root->transform());
        panel->SetActive(false);
        image = panel->AddComponent<engine::Image>();
        text = MakeObject("Label", panel->transform())->AddComponent<engine::Text>();
        T* component = panel->AddComponent<T>();
        Step();
        return component;
    }

    // The graphic's own colour, which AlphaTransition changes and Fade must leave untouched.
    float ImageAlpha() const { return image->color.a; }
    // The alpha actually in effect on the image, which is where a Fade becomes visible.
    float ImageFade() const { return image->CurrentColor().a; }

    // These are null until MakePanel has run, so a test has to call it before using them or the
    // two readers above.
    GameObject* panel = nullptr;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(TransitionTest, AlphaTransitionFadesInAlongTheCurveAndReportsTheEnd) {
    auto* transition = MakePanel<AlphaTransition>();
    int finished = 0;
    transition->onAlphaFinish.Subscribe([&finished] { ++finished; });
    transition->Show();
    EXPECT_FLOAT_EQ(ImageAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(text->color.a, 0.0f);
    EXPECT_EQ(panel->transform()->GetSiblingIndex(), 1) << "on top of its siblings";
    // Thirty frames of 1/60 second are half of the one-second fade, so the curve should stand at
    // 0.5; the next thirty complete it.
    Step(kFramesPerSecond / 2);
    EXPECT_NEAR(ImageAlpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(text->color.a, 0.5f, 1e-4f);
    EXPECT_EQ(finished, 0);
    Step(kFramesPerSecond / 2);
    EXPECT_FLOAT_EQ(ImageAlpha(), 1.0f);
    EXPECT_TRUE(transition->isAlphaEnd);
    EXPECT_EQ(finished, 1);
    Step(10);
    EXPECT_EQ(finished, 1) << "fired once per fade-in";
    panel->SetActive(false);
    EXPECT_EQ(panel->transform()->GetSiblingIndex(), 0) << "hidden ones move first";
}

TEST_F(TransitionTest, AlphaTransitionHidesByFadingOutWithoutReporting) {
    auto* transition = MakePanel<AlphaTransition>();
    int finished = 0;
    transition->onAlphaFinish.Subscribe([&finished] { ++finished; });
    transition->Show();
    // Two frames more than the fade needs, so that it has surely ended before hiding starts.
    Step(kFramesPerSecond + 2);
    ASSERT_EQ(finished, 1);

    transition->Hide(false);
    // Hiding starts from full alpha without a jump; the panel stays active while it fades and is
    // switched off when alpha reaches 0.
    EXPECT_FLOAT_EQ(ImageAlpha(), 1.0f);
    EXPECT_TRUE(transition->hiding);
    Step(kFramesPerSecond / 2);
    EXPECT_NEAR(ImageAlpha(), 0.5f, 1e-4f);
    EXPECT_TRUE(panel->activeSelf());
    Step(kFramesPerSecond / 2);
    EXPECT_FLOAT_EQ(ImageAlpha(), 0.0f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(transition->hiding);
    EXPECT_EQ(finished, 1);

    // The fade-in has not advanced by a single frame when the forced hide arrives, so this also
    // covers hiding in the middle of a transition.
    transition->Show();
    transition->Hide(true);
    EXPECT_FALSE(panel->activeSelf()) << "forced hide is at once";
}

TEST_F(TransitionTest, FadeInAndOutReportOnceAndTheFadeOutDeactivates) {
    auto* fade = MakePanel<Fade>();
    // The mode is set before activation because activating the panel starts the fade and collects
    // the graphics into components.
    fade->fadeMode = Fade::FadeMode::In;
    int in = 0;
    int out = 0;
    fade->onFinishedFadeIn.Subscribe([&in] { ++in; });
    fade->onFinishedFadeOut.Subscribe([&out] { ++out; });
    panel->SetActive(true);
    ASSERT_EQ(fade->components.size(), 2u) << "the image, then the text";
    EXPECT_FLOAT_EQ(ImageFade(), 0.0f) << "a fade-in starts from the out alpha";

    Step(kFramesPerSecond / 2);
    // The tolerance is a little wider than the alpha change of one frame, 1/60 or about 0.017, so
    // an offset of one frame at the start is accepted.
    EXPECT_NEAR(fade->alpha(), 0.5f, 0.02f);
    fade->FadeIn(false);
    EXPECT_TRUE(UpdateUntil(kFramesPerSecond, [&] { return in == 1; })) << "not restarted by a second FadeIn";
    EXPECT_FLOAT_EQ(ImageFade(), 1.0f);
    EXPECT_FLOAT_EQ(ImageAlpha(), 1.0f) << "the graphics keep their own colour";
    Step(5);
    EXPECT_EQ(in, 1);

    fade->FadeOut();
    EXPECT_FLOAT_EQ(fade->alpha(), 1.0f);
    EXPECT_TRUE(UpdateUntil(2 * kFramesPerSecond, [&] { return out == 1; }));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(in, 1);

    // The fade-out left the panel inactive, so this call must activate it again before the fade
    // can run and report a second time.
    fade->FadeIn(true);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(UpdateUntil(2 * kFramesPerSecond, [&] { return in == 2; }));
}

TEST_F(TransitionTest, FadeOutOfAnInactivePanelDoesNothing) {
    auto* fade = MakePanel<Fade>();
    int out = 0;
    fade->onFinishedFadeOut.Subscribe([&out] { ++out; });
    fade->FadeIn(false);
    Step(2 * kFramesPerSecond);
    // Switching the panel off directly, rather than through FadeOut, must leave nothing behind
    // that a later FadeOut could finish: no event fires and the panel is not reactivated.
    panel->SetActive(false);
    fade->FadeOut();
    Step(3 * kFramesPerSecond);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(out, 0);
}

TEST_F(TransitionTest, FadeInDuringAFadeOutOnlySwitchesTheMode) {
    auto* fade = MakePanel<Fade>();
    int in = 0;
    int out = 0;
    fade->onFinishedFadeIn.Subscribe([&in] { ++in; });
    fade->onFinishedFadeOut.Subscribe([&out] { ++out; });
    fade->FadeIn(false);
    ASSERT_TRUE(UpdateUntil(2 * kFramesPerSecond, [&] { return in == 1; }));
    fade->FadeOut();
    // Fifteen frames put the fade-out a quarter of a second in, so it is still running when FadeIn
    // is called.
    Step(kFramesPerSecond / 4);
    fade->FadeIn(false);
    Step(3 * kFramesPerSecond);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(fade->alpha(), 0.0f) << "the fade-out ran to its end";
    // Neither event fires for the interrupted run: the mode is no longer a fade-out when alpha
    // reaches 0, so the panel also stays active, though fully transparent.
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 0);
}

TEST_F(TransitionTest, BlinkPulsesBetweenTheTwoAlphas) {
    auto* fade = MakePanel<Fade>();
    // No mode is set, so activation starts the default one, which pulses. The raised outAlpha
    // shows that the pulse turns at that value and not at 0.
    fade->duration = 0.5f;
    fade->outAlpha = 0.2f;
    panel->SetActive(true);
    int turns = 0;
    bool wasReverse = fade->reverse;
    float lowest = 1.0f;
    // These 180 frames cover six durations of 0.5 seconds, so asking for at least 4 turns leaves
    // room for the start and for rounding to whole frames.
    for (int frame = 0; frame < 3 * kFramesPerSecond; ++frame) {
        Step();
        lowest = std::min(lowest, fade->alpha());
        EXPECT_GE(fade->alpha(), 0.2f - 1e-5f);
        // A flip of reverse marks a change of direction; comparing with the previous frame counts
        // a flip once, however long the direction then lasts.
        if (fade->reverse != wasReverse) {
            ++turns;
            wasReverse = fade->reverse;
        }
    }
    EXPECT_FLOAT_EQ(lowest, 0.2f);
    EXPECT_GE(turns, 4) << "down and up every half second";
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
}  // namespace game
