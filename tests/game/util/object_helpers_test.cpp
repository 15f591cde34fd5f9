/*
 * Runs the blink, timeout, naming, activation, layer and transform helpers on live objects in a
 * test world. Time moves on through Step, which advances one frame of 1/60 second, and the timed
 * helpers follow the scaled game clock. Blink keeps its progress in a float owned by the caller,
 * while SetTimeout ties its callback to a component and drops it with that component. The
 * remaining tests call a helper and check the object's state at once.
 */
#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "game/util/common_helper.hpp"
#include "game/util/game_object_extensions.hpp"
#include "game/util/game_object_helper.hpp"
#include "game/util/transform_helper.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using engine::Vector3;

// An empty behaviour is enough here: the helpers need a component that can be enabled, disabled
// and destroyed.
class Lamp : public engine::Behaviour {};

class ObjectHelpersTest : public TestWorld {
protected:
    Lamp* MakeLamp() { return MakeObject("Lamp")->AddComponent<Lamp>(); }
};

// Blink returns the new state in the frame of a flip and false otherwise. False can therefore mean
// either switched off or unchanged, which is why the test watches the lamp itself to find the
// flips.
TEST_F(ObjectHelpersTest, BlinkInvertsEveryHalfSecondOfGameTime) {
    Lamp* lamp = MakeLamp();
    float blinkTime = 0.0f;
    std::vector<float> flipTimes;
    bool expectedEnabled = true;
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        const bool result = CommonHelper::Blink(*lamp, 0.5f, 1.0f, blinkTime);
        if (lamp->IsEnabled() != expectedEnabled) {
            expectedEnabled = lamp->IsEnabled();
            flipTimes.push_back(engine::Time::time);
            EXPECT_EQ(result, expectedEnabled);
        } else {
            EXPECT_FALSE(result);
        }
    }
    // A flip needs more than half a second, which takes about 31 frames. Five flips end near frame
    // 155, and a sixth would fall near 186, past the 180 frames run here.
    ASSERT_EQ(flipTimes.size(), 5u);  // 3 s of frames, one flip per half second plus a frame
    EXPECT_GT(flipTimes[0], 0.5f);
    for (std::size_t i = 1; i < flipTimes.size(); ++i) {
        const float gap = flipTimes[i] - flipTimes[i - 1];
        EXPECT_GT(gap, 0.5f);
        // The upper bound allows one and a half frames beyond the half second, since a flip can
        // happen only on a frame.
        EXPECT_LT(gap, 0.5f + 1.5f / 60.0f);
    }
}

// The component and the game object overloads are both tested, each with its own timer. With a
// time scale of 0, frames still run but the game clock adds nothing to either timer.
TEST_F(ObjectHelpersTest, BlinkNeverFlipsWhileTheGameClockIsPaused) {
    Lamp* lamp = MakeLamp();
    engine::GameObject* panel = MakeObject("Panel");
    float lampTime = 0.0f;
    float panelTime = 0.0f;
    Step();
    engine::Time::timeScale = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        EXPECT_FALSE(CommonHelper::Blink(*lamp, 0.5f, 1.0f, lampTime));
        EXPECT_FALSE(CommonHelper::Blink(*panel, 0.5f, 1.0f, panelTime));
    }
    EXPECT_TRUE(lamp->IsEnabled());
    EXPECT_TRUE(panel->activeSelf());

    engine::Time::timeScale = 1.0f;
    // The first flip switches the panel off, and Blink returns false for that. The condition
    // therefore also looks at activeSelf, or the wait would run past the flip.
    EXPECT_TRUE(UpdateUntil(
        60, [&] { return CommonHelper::Blink(*panel, 0.25f, 0.5f, panelTime) || !panel->activeSelf(); }));
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ObjectHelpersTest, SetTimeoutRunsOnceAfterScaledTime) {
    Lamp* lamp = MakeLamp();
    int calls = 0;
    Step();
    // The start is read after one frame, at the moment the timeout is set, so the difference below
    // is the true delay.
    const float start = engine::Time::time;
    float firedAt = -1.0f;
    EXPECT_TRUE(CommonHelper::SetTimeout(
        *lamp,
        [&] {
            ++calls;
            firedAt = engine::Time::time;
        },
        0.5f));
    EXPECT_TRUE(UpdateUntil(120, [&] { return calls > 0; }));
    EXPECT_GE(firedAt - start, 0.5f);
    // Another second is twice the delay, long enough for a repeating timer to show itself.
    Step(60);
    EXPECT_EQ(calls, 1);
}

// Destroying the owner and deactivating it must both cancel the callback. The counter is shared,
// so a call from either one fails the test.
TEST_F(ObjectHelpersTest, SetTimeoutIsDroppedWithItsComponent) {
    Lamp* destroyed = MakeLamp();
    Lamp* deactivated = MakeLamp();
    int calls = 0;
    Step();
    CommonHelper::SetTimeout(
        *destroyed, [&] { ++calls; }, 0.2f);
    CommonHelper::SetTimeout(
        *deactivated, [&] { ++calls; }, 0.2f);
    engine::Object::Destroy(destroyed->gameObject());
    deactivated->gameObject()->SetActive(false);
    Step(30);
    // Reactivation must not revive the timeout: the next 30 frames last 0.5 s, well over the 0.2 s
    // delay, and the count stays at 0.
    deactivated->gameObject()->SetActive(true);
    Step(30);
    EXPECT_EQ(calls, 0);

    deactivated->gameObject()->SetActive(false);
    // An inactive owner is refused at once, and the false result tells the caller that nothing was
    // scheduled.
    EXPECT_FALSE(CommonHelper::SetTimeout(
        *deactivated, [&] { ++calls; }, 0.1f));
}

// Each "(Clone)" is removed wherever it stands, and blanks at both ends are trimmed afterwards. In
// " Police (Clone)(Clone) " the blank before the first marker reaches the end only after the
// removal, so trimming first would leave it behind.
TEST_F(ObjectHelpersTest, RemoveCloneInName) {
    struct Case {
        const char* name;
        const char* cleaned;
    };
    const Case cases[] = {
        {"AppManager(Clone)", "AppManager"},
        {" Police (Clone)(Clone) ", "Police"},
        {"A(Clone)B", "AB"},
        {"(Clone)", ""},
        {"Taxi", "Taxi"},
        {"\tCar\n", "Car"},
    };
    for (const Case& c : cases) {
        Lamp* lamp = MakeLamp();
        lamp->gameObject()->SetName(c.name);
        GameObjectHelper::RemoveCloneInName(*lamp);
        EXPECT_EQ(lamp->gameObject()->name, c.cleaned) << c.name;
    }
}

// Loading runs the registered factory and gives a template, which IsPrefab recognises from the
// object or from its component. Instantiate makes an ordinary object and appends the "(Clone)"
// that the helper removes.
TEST_F(ObjectHelpersTest, CopiesOfTemplatesGetTheirTemplateNameBack) {
    engine::Resources::Register("Core/AppManager", [](const engine::InstantiateContext&) {
        engine::GameObject* root = engine::GameObject::Create("AppManager");
        root->AddComponent<Lamp>();
        return root;
    });
    engine::GameObject* templ = engine::Resources::Load("Core/AppManager");
    ASSERT_NE(templ, nullptr);
    EXPECT_TRUE(GameObjectHelper::IsPrefab(*templ));
    EXPECT_TRUE(GameObjectHelper::IsPrefab(*templ->GetComponent<Lamp>()));

    engine::GameObject* copy = engine::Instantiate(templ);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "AppManager(Clone)");
    EXPECT_FALSE(GameObjectHelper::IsPrefab(*copy));
    GameObjectHelper::RemoveCloneInName(*copy->GetComponent<Lamp>());
    EXPECT_EQ(copy->name, "AppManager");
}

// Activate sets an object's own flag, whereas GetActive also depends on its parents. A child can
// therefore keep activeSelf true and still be inactive under a switched-off parent.
TEST_F(ObjectHelpersTest, ActivateAndLayerMasks) {
    engine::GameObject* parent = MakeObject("Parent");
    engine::GameObject* child = MakeObject("Child", parent->transform());
    Lamp* lamp = child->AddComponent<Lamp>();

    GameObjectHelper::Activate(*parent, false);
    EXPECT_FALSE(parent->activeSelf());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(GameObjectExtensions::GetActive(*child));
    EXPECT_FALSE(lamp->isActiveAndEnabled());
    GameObjectHelper::Activate(*parent, false);
    EXPECT_FALSE(parent->activeSelf());
    // Activating the child cannot override its inactive parent. It becomes active once the parent
    // is switched on, here through the overload that takes a transform.
    GameObjectHelper::Activate(*child, true);
    EXPECT_FALSE(GameObjectExtensions::GetActive(*child));
    GameObjectHelper::Activate(*parent->transform(), true);
    EXPECT_TRUE(GameObjectExtensions::GetActive(*child));
    EXPECT_TRUE(lamp->isActiveAndEnabled());

    // The layer name must be defined before a mask can be built from it. A name without a layer
    // adds nothing to the mask and does not spoil the others.
    ASSERT_TRUE(engine::LayerMask::DefineLayer(8, "Vehicle"));
    child->SetLayer(8);
    EXPECT_TRUE(GameObjectHelper::InMask(*child, {"Vehicle"}));
    EXPECT_TRUE(GameObjectHelper::InMask(*child, {"Unknown", "Vehicle"}));
    EXPECT_FALSE(GameObjectHelper::InMask(*child, {"Default", "Unknown"}));
    EXPECT_TRUE(GameObjectHelper::NotInMask(*parent, {"Vehicle"}));
    EXPECT_TRUE(GameObjectHelper::InMask(*child, engine::LayerMask::Of(8) | engine::LayerMask::Of(0)));
    // An empty mask contains no layer, so the child is outside it.
    EXPECT_TRUE(GameObjectHelper::NotInMask(*child, engine::LayerMask::Nothing()));
}

TEST_F(ObjectHelpersTest, TransformConversionsAndTests) {
    engine::GameObject* car = MakeObject("Car");
    car->transform()->SetPosition({10, 0, 0});
    car->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));  // forward points along +X
    const engine::Transform& t = *car->transform();

    // The yaw turns local +Z into world +X, so 2 ahead of x = 10 is x = 12. Directions ignore the
    // position but keep their length of 2. The tolerance absorbs rounding from the rotation.
    EXPECT_TRUE(Vector3::Approximately(GameObjectHelper::ToWorldPosition(t, {0, 0, 2}), {12, 0, 0}, 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(GameObjectHelper::ToLocalPosition(t, {12, 0, 0}), {0, 0, 2}, 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(GameObjectHelper::ToWorldDirection(t, {0, 0, 2}), {2, 0, 0}, 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(GameObjectHelper::ToLocalDirection(t, {2, 0, 0}), {0, 0, 2}, 1e-4f));

    EXPECT_TRUE(TransformHelper::CheckFront(t, {15, 0, 3}));
    EXPECT_FALSE(TransformHelper::CheckFront(t, {5, 0, 3}));
    EXPECT_TRUE(TransformHelper::CheckFrontYZero(t, {11, -50, 0}));
    // The offset (3, 4, 0) is exactly 5 long and the comparison is strict. Lowering the height to
    // 3.9 gives about 4.92, which is inside.
    EXPECT_FALSE(TransformHelper::CheckRadius(t, {13, 4, 0}, 5.0f));  // exactly at the radius
    EXPECT_TRUE(TransformHelper::CheckRadius(t, {13, 3.9f, 0}, 5.0f));
    EXPECT_TRUE(TransformHelper::CheckRadiusYZero(t, {13, 40, 0}, 5.0f));
}

}  // namespace
}  // namespace game
