/*
 * Checks a sensor that loads a scene when the car leaves its volume forwards and unloads it when
 * the car leaves backwards. The table tests call Classify directly, which turns a velocity or a
 * facing into Forward, Back or None. The fixture tests give the car a velocity, call OnTriggerExit
 * themselves and step the world until the background work ends. They watch the sensor's scene, its
 * asyncOperation and its two counters. The sensor's fields must be filled in before the fixture's
 * first step, because Start uses them.
 */
#include "game/world/procedural_world_sensor.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace game {
namespace {

using engine::GameObject;
using engine::SceneManager;
using engine::Vector3;
using Crossing = ProceduralWorldSensor::Crossing;

// Used to register the scene, to point the sensor at it and to count loaded copies, so the three
// must agree.
constexpr const char* kDistrict = "TestDistrict";

// One call of Classify. The two flags say whether a body and a transform exist; when one is false,
// the vector next to it must not influence the result.
struct ClassifyCase {
    const char* what;
    Vector3 velocity;
    bool hasVelocity;
    Vector3 forward;
    bool hasForward;
    bool ignoreY;
    Crossing expected;
};

class ClassifyTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTest, JudgesTheDirectionOfTravel) {
    const ClassifyCase& c = GetParam();
    EXPECT_EQ(ProceduralWorldSensor::Classify(c.velocity, c.hasVelocity, c.forward, c.hasForward,
                                              Vector3{0.0f, 0.0f, 1.0f}, c.ignoreY),
              c.expected)
        << c.what;
}

const Vector3 kAhead{0.0f, 0.0f, 1.0f};
const Vector3 kBehind{0.0f, 0.0f, -1.0f};

// There are three ranges of speed. Exactly zero, or no body, hands the decision to the forward
// axis. Above zero up to and including 1e-5 the answer is None, whatever the facing. Beyond that
// the velocity alone decides, so a car reversing while it faces forward is Back. With ignoreY the
// vertical part is removed first: (0, -9, 1) counts as (0, 0, 1) and is Forward.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassifyTest,
    ::testing::Values(
        ClassifyCase{
            "driving through forward", {0.0f, 0.0f, 12.0f}, true, kAhead, true, true, Crossing::Forward},
        ClassifyCase{"reversing out backwards while facing forward",
                     {0.0f, 0.0f, -3.0f},
                     true,
                     kAhead,
                     true,
                     true,
                     Crossing::Back},
        ClassifyCase{"at rest: the forward axis decides", Vector3::zero, true, kBehind, true, true,
                     Crossing::Back},
        ClassifyCase{"at rest without a transform", Vector3::zero, true, kAhead, false, true, Crossing::None},
        ClassifyCase{
            "tiny velocity causes nothing", {0.0f, 0.0f, 5e-6f}, true, kAhead, true, true, Crossing::None},
        ClassifyCase{"velocity of length 1e-5 still causes nothing",
                     {0.0f, 0.0f, 1e-5f},
                     true,
                     kAhead,
                     true,
                     true,
                     Crossing::None},
        ClassifyCase{
            "just above 1e-5 counts", {0.0f, 0.0f, 2e-5f}, true, kBehind, true, true, Crossing::Forward},
        ClassifyCase{"no body: the forward axis decides",
                     {0.0f, 0.0f, 9.0f},
                     false,
                     kBehind,
                     true,
                     true,
                     Crossing::Back},
        ClassifyCase{"neither body nor transform", Vector3::zero, false, Vector3::zero, false, true,
                     Crossing::None},
        ClassifyCase{"along the border", {7.0f, 0.0f, 0.0f}, true, kAhead, true, true, Crossing::None},
        ClassifyCase{"steep ramp judged by its horizontal part",
                     {0.0f, -9.0f, 1.0f},
                     true,
                     kAhead,
                     true,
                     true,
                     Crossing::Forward},
        ClassifyCase{
            "straight down with ignoreY", {0.0f, -9.0f, 0.0f}, true, kAhead, true, true, Crossing::None}),
    [](const ::testing::TestParamInfo<ClassifyCase>& info) {
        // GoogleTest does not accept spaces or punctuation in test names, so each such character
        // becomes an underscore: "at rest: the" turns into "at_rest__the". Two descriptions must
        // still differ after this. The cast is needed because isalnum is undefined for negative
        // char values.
        std::string name;
        for (const char* c = info.param.what; *c != '\0'; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
        }
        return name;
    });

TEST(ProceduralWorldSensorClassify, WithoutIgnoreYTheVerticalPartCounts) {
    // The sensor leans back by 45 degrees: a flat crossing forward reads forward either way, a
    // fall straight down reads only when the vertical parts count.
    const Vector3 leaning = Vector3{0.0f, -1.0f, 1.0f}.Normalized();
    // The leaning axis is about (0, -0.71, 0.71), so the fall gives -5 * -0.71 = 3.5, which is
    // positive and thus Forward. With ignoreY nothing is left of the velocity, hence None.
    EXPECT_EQ(ProceduralWorldSensor::Classify({0.0f, -5.0f, 0.0f}, true, kAhead, true, leaning, false),
              Crossing::Forward);
    EXPECT_EQ(ProceduralWorldSensor::Classify({0.0f, -5.0f, 0.0f}, true, kAhead, true, leaning, true),
              Crossing::None);
}

// A sensor facing +z streaming a three-step scene, an activator with a body and a bystander.
class ProceduralWorldSensorTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Each of the three build steps creates one root object, which is where the root count of
        // 3 checked after loading comes from.
        SceneManager::RegisterScene(kDistrict, engine::SceneBuilder{
                                                   [](engine::Scene&) { GameObject::Create("Quay"); },
                                                   [](engine::Scene&) { GameObject::Create("Cranes"); },
                                                   [](engine::Scene&) { GameObject::Create("Warehouses"); },
                                               });
        GameObject* sensorObject = MakeObject("Sensor");
        box = sensorObject->AddComponent<engine::BoxCollider>();
        box->SetSize({20.0f, 6.0f, 4.0f});
        sensor = sensorObject->AddComponent<ProceduralWorldSensor>();
        sensor->coll = box;
        sensor->additiveSceneName = kDistrict;
        GameObject* car = MakeObject("Car");
        car->transform()->SetPosition({0.0f, 0.0f, 10.0f});
        carCollider = car->AddComponent<engine::BoxCollider>();
        body = car->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        sensor->activatorCollider = carCollider;
        sensor->activatorTransform = car->transform();
        sensor->activatorRigidbody = body;
        bystander = MakeObject("Bystander")->AddComponent<engine::BoxCollider>();
        // Runs the sensor's Start with the fields above already assigned.
        Step();
    }

    // Reports an exit directly, without any contact in the physics world. The car's body gets the
    // velocity even when another collider is named. A null collider here stands for the car, so a
    // test that needs a real null calls OnTriggerExit itself.
    void Leave(Vector3 velocity, engine::Collider* who = nullptr) {
        body->SetVelocity(velocity);
        sensor->OnTriggerExit(who != nullptr ? who : carCollider);
    }

    // Counts by name over the loaded scenes, so a second copy from a double load would show up as
    // 2.
    static int DistrictScenes() {
        int count = 0;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) {
            count += SceneManager::GetSceneAt(i).name() == kDistrict ? 1 : 0;
        }
        return count;
    }

    // Waits for both conditions, since the tests go on to check the cleared operation and the
    // hidden progress widgets, not just the scene.
    bool LoadedWithin(int frames) {
        return UpdateUntil(frames, [this] { return sensor->scene.isLoaded() && !sensor->isLoading(); });
    }

    engine::BoxCollider* box = nullptr;
    ProceduralWorldSensor* sensor = nullptr;
    engine::BoxCollider* carCollider = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::BoxCollider* bystander = nullptr;
};

TEST_F(ProceduralWorldSensorTest, StartMakesTheVolumeATriggerAndFindsNoScene) {
    EXPECT_TRUE(box->isTrigger());
    EXPECT_FALSE(sensor->scene.IsValid());
    EXPECT_EQ(sensor->asyncOperation, nullptr);
}

TEST_F(ProceduralWorldSensorTest, ForwardExitLoadsInTheBackgroundAndShowsProgress) {
    GameObject* label = MakeObject("LoadingText");
    sensor->loadingText = label->AddComponent<engine::Text>();
    GameObject* bar = MakeObject("LoadingBar");
    auto* image = bar->AddComponent<engine::Image>();
    // A value other than 0, so that the reset at the end of the load can be seen.
    image->fillAmount = 0.5f;
    sensor->loadingImage = image;
    Leave({0.0f, 0.0f, 15.0f});
    ASSERT_TRUE(sensor->isLoading());
    ASSERT_NE(sensor->asyncOperation, nullptr);
    // The scene is held back while it loads in the background, and one step later it is still not
    // loaded.
    EXPECT_FALSE(sensor->asyncOperation->allowSceneActivation);
    EXPECT_TRUE(label->activeSelf());
    EXPECT_TRUE(bar->activeSelf());
    Step();
    EXPECT_FALSE(sensor->scene.isLoaded());
    ASSERT_TRUE(LoadedWithin(20));
    EXPECT_EQ(sensor->asyncOperation, nullptr);
    EXPECT_EQ(sensor->scene.rootCount(), 3);
    EXPECT_FALSE(label->activeSelf());
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_EQ(image->fillAmount, 0.0f);
    EXPECT_EQ(sensor->loadsStarted(), 1);
}

TEST_F(ProceduralWorldSensorTest, TwoQuickForwardCrossingsGiveOneLoad) {
    Leave({0.0f, 0.0f, 15.0f});
    Step();
    // This crossing falls into the running load and the one after it finds the scene already
    // loaded. Neither may start another.
    Leave({0.0f, 0.0f, 15.0f});
    ASSERT_TRUE(LoadedWithin(20));
    Leave({0.0f, 0.0f, 15.0f});
    Step(3);
    EXPECT_EQ(sensor->loadsStarted(), 1);
    EXPECT_EQ(DistrictScenes(), 1);
}

TEST_F(ProceduralWorldSensorTest, StoppingInsideThenLeavingBackwardsUnloads) {
    Leave({0.0f, 0.0f, 15.0f});
    ASSERT_TRUE(LoadedWithin(20));
    // A separate handle, so the unloaded state can be checked whatever the sensor does with its
    // own.
    const engine::Scene loaded = sensor->scene;
    // Stopped inside the volume, then reversing out the way it came in, still facing forward.
    body->SetVelocity(Vector3::zero);
    Leave({0.0f, 0.0f, -2.0f});
    // The unload has begun as soon as the exit returns, and the single step after it completes it.
    ASSERT_NE(sensor->asyncOperation, nullptr);
    Step();
    EXPECT_FALSE(loaded.isLoaded());
    EXPECT_EQ(sensor->asyncOperation, nullptr);
    EXPECT_EQ(DistrictScenes(), 0);
    EXPECT_EQ(sensor->unloadsStarted(), 1);
    // And in again.
    Leave({0.0f, 0.0f, 15.0f});
    EXPECT_TRUE(LoadedWithin(20));
    EXPECT_EQ(sensor->loadsStarted(), 2);
}

TEST_F(ProceduralWorldSensorTest, AtRestTheForwardAxisDecides) {
    // Facing backwards, the car still loads the scene with a forward velocity: the axis has no say
    // while the car moves.
    body->transform()->SetRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    Leave({0.0f, 0.0f, 15.0f});
    ASSERT_TRUE(LoadedWithin(20));
    // Zero velocity, facing back: unloads.
    Leave(Vector3::zero);
    Step();
    EXPECT_EQ(DistrictScenes(), 0);
}

TEST_F(ProceduralWorldSensorTest, TinyVelocitiesAndOtherCollidersDoNothing) {
    Leave({0.0f, 0.0f, 1e-6f});
    // The body moves forward fast enough to load, so only the wrong collider can be what prevents
    // it.
    Leave({0.0f, 0.0f, 15.0f}, bystander);
    sensor->OnTriggerExit(nullptr);
    EXPECT_FALSE(sensor->isLoading());
    // Gives a load that was started by mistake some frames to appear before the scenes are
    // counted.
    Step(5);
    EXPECT_EQ(DistrictScenes(), 0);
    EXPECT_EQ(sensor->loadsStarted(), 0);
}

TEST_F(ProceduralWorldSensorTest, BackwardExitWhileNotLoadedDoesNothingAndDoesNotCancelALoad) {
    Leave({0.0f, 0.0f, -15.0f});
    EXPECT_EQ(sensor->asyncOperation, nullptr);
    EXPECT_EQ(sensor->unloadsStarted(), 0);
    Leave({0.0f, 0.0f, 15.0f});
    Step();
    // Sent one frame into the load. The scene is not loaded yet, so there is nothing to unload,
    // and the load runs to its end.
    Leave({0.0f, 0.0f, -15.0f});
    EXPECT_EQ(sensor->unloadsStarted(), 0);
    EXPECT_TRUE(LoadedWithin(20));
}

TEST_F(ProceduralWorldSensorTest, AnUnregisteredSceneLoadsNothing) {
    // Changed after Start has run, so the test relies on the name being read at the moment of the
    // exit. A failed start leaves no operation behind and is not counted.
    sensor->additiveSceneName = "Nowhere";
    Leave({0.0f, 0.0f, 15.0f});
    EXPECT_FALSE(sensor->isLoading());
    EXPECT_EQ(sensor->asyncOperation, nullptr);
    EXPECT_EQ(sensor->loadsStarted(), 0);
}

}  // namespace
}  // namespace game
