/*
 * Drives an Animator on a small limb rig and checks the pose, the walk cycle and the root motion
 * it reports. Tests set the ground speed, advance time through Evaluate or whole world steps, then
 * read limb rotations and the motion of the last evaluation. Poses are judged by swing angles
 * worked out from the limbs' local rotations, so they don't depend on where the character stands
 * or faces.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "tests/support/test_world.hpp"

using engine::Animator;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts the animator's hand-overs and keeps what the animator reported at each.
class MoveListener : public engine::Behaviour {
public:
    // Adds up the length of each reported step, so the total is the distance walked. The lookup
    // covers the listener's own object only; without an Animator there, just the call is counted.
    void OnAnimatorMove() override {
        ++moves;
        if (const Animator* animator = GetComponent<Animator>()) {
            walked += animator->deltaPosition().Magnitude();
        }
    }
    int moves = 0;
    float walked = 0.0f;
};

// Swing of a limb about its local X axis from upright, degrees (positive: foot forward).
float Swing(const engine::Transform* limb) {
    // Rotates the downward direction with the limb and measures its angle in the Y-Z plane.
    // Upright gives atan2(0, 1) = 0; a foot equally far forward and down gives 45 degrees.
    const Vector3 down = limb->LocalRotation() * Vector3::down;
    return std::atan2(down.z, -down.y) * 180.0f / 3.14159265f;
}

// Legs hang from the character and arms from the body, so an arm's swing is measured relative to
// the body. The body rests at a height of 0.1, which the idle test compares against.
class AnimatorTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        character = MakeObject("Walker");
        body = MakeObject("Body", character->transform());
        body->transform()->SetLocalPosition({0.0f, 0.1f, 0.0f});
        leftLeg = MakeObject("LeftLeg", character->transform());
        rightLeg = MakeObject("RightLeg", character->transform());
        leftArm = MakeObject("LeftArm", body->transform());
        rightArm = MakeObject("RightArm", body->transform());
        animator = character->AddComponent<Animator>();
        animator->body = body->transform();
        animator->leftLeg = leftLeg->transform();
        animator->rightLeg = rightLeg->transform();
        animator->leftArm = leftArm->transform();
        animator->rightArm = rightArm->transform();
    }

    // Evaluates `seconds` of the cycle in frame steps, returning the largest left-leg swing.
    float Run(float seconds) {
        float widest = 0.0f;
        // Rounded rather than truncated, since seconds / kFrame may land just below a whole number
        // and lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
            animator->Evaluate(kFrame);
            widest = std::max(widest, std::fabs(Swing(leftLeg->transform())));
        }
        return widest;
    }

    engine::GameObject* character = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* leftLeg = nullptr;
    engine::GameObject* rightLeg = nullptr;
    engine::GameObject* leftArm = nullptr;
    engine::GameObject* rightArm = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, WalkSwingsTheLegsAgainstEachOtherAndTheArmsAgainstTheLegs) {
    // Speed equals stride length, so a cycle lasts one second and the two-second run ends at the
    // phase where it began.
    animator->SetFloat("groundSpeed", 1.4f);
    animator->strideLength = 1.4f;
    const float widest = Run(2.0f);
    EXPECT_NEAR(widest, animator->legSwing, 1.5f);
    animator->Evaluate(0.25f);  // a quarter cycle on: the left leg is fully forward
    EXPECT_NEAR(Swing(leftLeg->transform()), -Swing(rightLeg->transform()), 0.01f);
    EXPECT_NEAR(Swing(leftArm->transform()), -Swing(rightArm->transform()), 0.01f);
    EXPECT_LT(Swing(leftLeg->transform()) * Swing(leftArm->transform()), 0.0f);
    EXPECT_FLOAT_EQ(animator->walkWeight(), 1.0f);
}

TEST_F(AnimatorTest, OneCycleCoversOneStrideWhateverTheSpeed) {
    for (const float speed : {0.8f, 1.4f, 2.5f}) {
        animator->SetFloat(Animator::GroundSpeedHash(), speed);
        // The phase carries over from the previous speed, so only the advance since this point is
        // compared.
        const float before = animator->normalizedTime();
        // The time one stride takes at this speed brings the phase back to where it was.
        animator->Evaluate(animator->strideLength / speed * 0.5f);
        // Adding 1 before the modulo handles a wrapped phase: from 0.75 to 0.25 gives 0.25 - 0.75
        // + 1 = 0.5.
        EXPECT_NEAR(std::fmod(animator->normalizedTime() - before + 1.0f, 1.0f), 0.5f, 1e-4f) << speed;
        animator->Evaluate(animator->strideLength / speed * 0.5f);
        EXPECT_NEAR(std::fmod(animator->normalizedTime() - before + 1.0f, 1.0f), 0.0f, 1e-4f) << speed;
    }
}

TEST_F(AnimatorTest, StandingStillIdlesNearTheRestPoseWithoutRootMotion) {
    // No ground speed is set here, so the run shows the animator's initial state. Legs must stay
    // still, while arms may sway by a few degrees.
    const float widest = Run(3.0f);
    EXPECT_FLOAT_EQ(animator->walkWeight(), 0.0f);
    EXPECT_LT(widest, 0.01f);
    EXPECT_LT(std::fabs(Swing(leftArm->transform())), 4.0f);
    EXPECT_NEAR(body->transform()->LocalPosition().y, 0.1f, 0.01f);
    EXPECT_EQ(animator->deltaPosition(), Vector3::zero);
}

TEST_F(AnimatorTest, RootMotionFollowsTheFacingAndIsAppliedOnlyWhenAsked) {
    // A yaw of 90 degrees turns forward from +Z to +X, so 0.5 s at 1.5 covers 0.75 along X.
    character->transform()->SetPositionAndRotation({5.0f, 0.0f, 5.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f));
    animator->SetFloat("groundSpeed", 1.5f);
    animator->Evaluate(0.5f);
    EXPECT_NEAR(animator->deltaPosition().x, 0.75f, 1e-4f);
    EXPECT_NEAR(animator->deltaPosition().z, 0.0f, 1e-4f);
    EXPECT_NEAR(animator->rootPosition().x, 5.75f, 1e-4f);
    EXPECT_FLOAT_EQ(character->transform()->Position().x, 5.0f) << "moved without applyRootMotion";

    // The first evaluation left the transform at 5.0, so the applied step ends at 5.75 and not at
    // 6.5.
    animator->applyRootMotion = true;
    animator->Evaluate(0.5f);
    EXPECT_NEAR(character->transform()->Position().x, 5.75f, 1e-4f);
}

TEST_F(AnimatorTest, PlaybackSpeedAndSpeedMultiplierScaleTheCycleAndItsMotion) {
    EXPECT_FLOAT_EQ(animator->GetFloat("speedMultiplier"), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("somethingElse"), 0.0f);
    animator->SetFloat("groundSpeed", 1.0f);
    animator->SetFloat("speedMultiplier", 2.0f);
    animator->speed = 0.5f;
    animator->Evaluate(0.4f);
    // Ground speed, multiplier, playback speed and time multiply: 1.0 x 2.0 x 0.5 x 0.4 = 0.4.
    EXPECT_NEAR(animator->deltaPosition().Magnitude(), 0.4f, 1e-4f);
    const float phase = animator->normalizedTime();
    animator->speed = 0.0f;
    animator->Evaluate(1.0f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), phase) << "speed 0 freezes the pose";
    EXPECT_EQ(animator->deltaPosition(), Vector3::zero);
}

TEST_F(AnimatorTest, EveryFrameHandsTheMotionToTheObjectsOtherBehaviours) {
    auto* listener = character->AddComponent<MoveListener>();
    auto* elsewhere = body->AddComponent<MoveListener>();
    animator->SetFloat("groundSpeed", 1.2f);
    Step(61);  // the first frame has no time
    EXPECT_EQ(listener->moves, 61);
    // Sixty timed frames of 1/60 s at 1.2 add up to 1.2.
    EXPECT_NEAR(listener->walked, 1.2f, 0.03f);
    EXPECT_EQ(elsewhere->moves, 0) << "only the animator's own object hears it";
    listener->SetEnabled(false);
    Step(5);
    EXPECT_EQ(listener->moves, 61);
    // Disabling the listener stops its calls but not the animator: 61 + 5 = 66 evaluations.
    EXPECT_EQ(animator->evaluations(), 66);
}

TEST_F(AnimatorTest, MissingLimbsAreSkipped) {
    // Covers a reference that was cleared and one whose object was destroyed. The left leg object
    // itself still exists, so Run can go on measuring it.
    animator->leftLeg = nullptr;
    engine::Object::Destroy(rightArm);
    Step(2);
    animator->SetFloat("groundSpeed", 1.0f);
    EXPECT_NO_FATAL_FAILURE(Run(1.0f));
    EXPECT_GT(std::fabs(Swing(rightLeg->transform())), 1.0f);
}

TEST_F(AnimatorTest, AnUnseenCharacterKeepsItsPoseButWalksOn) {
    bool seen = false;
    // The callback captures the flag by reference, so setting it later makes the character visible
    // without a new callback.
    animator->isVisible = [&seen] { return seen; };
    animator->SetFloat("groundSpeed", 1.4f);
    EXPECT_LT(Run(1.0f), 0.01f) << "not posed while unseen";
    EXPECT_GT(animator->normalizedTime(), 0.0f);
    EXPECT_GT(animator->deltaPosition().Magnitude(), 0.0f);
    seen = true;
    EXPECT_GT(Run(1.0f), 10.0f);
}

}  // namespace
