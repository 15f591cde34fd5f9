/*
 * Checks how Resources turns a registered factory into a sleeping template, and how Instantiate
 * turns that template, or an earlier copy, into awake objects. The fixture registers a police car
 * factory that records each build, so the tests can count builds and see which form was asked for.
 * Load builds the template on first use and returns the same one later, while a copy runs the
 * factory again. Failures are judged by null results and by the growth of the log's warning count.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "tests/engine/core/probe.hpp"
#include "tests/support/test_world.hpp"

using engine::GameObject;
using engine::Instantiate;
using engine::InstantiateContext;
using engine::Quaternion;
using engine::Resources;
using engine::Vector3;

namespace {

class ResourcesTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Registered anew for every test; registering a path again drops a template left from
        // before. The factory captures the fixture, so it must not run once that test is over.
        Resources::Register("Game/Cars/Police", [this](const InstantiateContext& context) {
            ++builds;
            lastWasTemplate = context.buildingTemplate;
            variants.push_back(context.variant);
            GameObject* car = GameObject::Create("Police");
            car->tag = "Police";
            car->transform()->SetLocalPosition({0, 1, 0});
            car->AddComponent<Probe>(&journal, "car");
            GameObject* siren = GameObject::Create("Siren", car->transform());
            siren->AddComponent<Idle>();
            return car;
        });
    }

    std::vector<std::string> journal;
    int builds = 0;
    bool lastWasTemplate = false;
    std::vector<int> variants;
};

TEST_F(ResourcesTest, LoadBuildsTheTemplateOnceAndKeepsItAsleep) {
    GameObject* first = Resources::Load("Game/Cars/Police");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Resources::Load("Game/Cars/Police"), first);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(lastWasTemplate);
    EXPECT_TRUE(first->IsTemplate());
    // Being a template covers the whole hierarchy, not just the root the factory returned.
    EXPECT_TRUE(first->transform()->Find("Siren")->gameObject()->IsTemplate());
    EXPECT_NE(Resources::Load<Probe>("Game/Cars/Police"), nullptr);

    Step(3);
    EXPECT_TRUE(journal.empty()) << "templates are never awake nor updated";
    EXPECT_EQ(GameObject::FindObjectOfType<Probe>(), nullptr) << "finds ignore templates";
    EXPECT_EQ(GameObject::FindWithTag("Police"), nullptr);
    EXPECT_EQ(scene().rootCount(), 0);
}

TEST_F(ResourcesTest, MissingPathGivesNothing) {
    EXPECT_EQ(Resources::Load("Game/Cars/Nope"), nullptr);
    EXPECT_EQ(Resources::Load<Probe>("Game/Cars/Nope"), nullptr);
    EXPECT_FALSE(Resources::IsRegistered("Game/Cars/Nope"));
}

TEST_F(ResourcesTest, InstantiateBuildsAnAwakeCloneInTheActiveScene) {
    const GameObject* templ = Resources::Load("Game/Cars/Police");
    GameObject* copy = Instantiate(templ, Vector3{5, 0, 5}, Quaternion::Euler(0, 90, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(lastWasTemplate);
    EXPECT_EQ(copy->name, "Police(Clone)");
    EXPECT_EQ(copy->scene(), scene());
    EXPECT_EQ(copy->tag, "Police");
    // Two lines and no more: the template's Probe writes to the same journal but has never woken,
    // so they come from the copy.
    EXPECT_EQ(journal, (std::vector<std::string>{"car.Awake", "car.OnEnable"}));
    EXPECT_TRUE(Vector3::Approximately(copy->transform()->Position(), {5, 0, 5}));
    EXPECT_NEAR(copy->transform()->EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NE(copy->transform()->Find("Siren"), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Probe>(), copy->GetComponent<Probe>());

    // Copying a copy keeps the pose it has now and adds a second suffix to its name.
    GameObject* again = Instantiate(copy);
    ASSERT_NE(again, nullptr) << "a copy of a factory-made object can be copied";
    EXPECT_EQ(again->name, "Police(Clone)(Clone)");
    EXPECT_TRUE(Vector3::Approximately(again->transform()->Position(), {5, 0, 5}));
}

TEST_F(ResourcesTest, InstantiateKeepsTheTemplatePoseAndHonoursAParent) {
    GameObject* templ = Resources::Load("Game/Cars/Police");
    // Moved after the build: the factory set y to 1, so a copy at y = 2 proves that the pose comes
    // from the template and not from the factory.
    templ->transform()->SetLocalPosition({0, 2, 0});
    GameObject* plain = Instantiate(templ);
    EXPECT_TRUE(Vector3::Approximately(plain->transform()->Position(), {0, 2, 0}));

    GameObject* holder = MakeObject("Holder");
    holder->transform()->SetPosition({10, 0, 0});
    // Without a last argument the template's pose counts as local: the holder at x = 10 plus a
    // local y of 2 gives (10, 2, 0). With true, as below, it counts as a world pose, so the copy
    // stays at (0, 2, 0) under the same parent.
    GameObject* local = Instantiate(templ, holder->transform());
    EXPECT_EQ(local->transform()->parent(), holder->transform());
    EXPECT_TRUE(Vector3::Approximately(local->transform()->Position(), {10, 2, 0}));
    GameObject* world = Instantiate(templ, holder->transform(), true);
    EXPECT_TRUE(Vector3::Approximately(world->transform()->Position(), {0, 2, 0}));
}

TEST_F(ResourcesTest, InstantiatingAComponentReturnsTheCopysMatchingComponent) {
    const Probe* templProbe = Resources::Load<Probe>("Game/Cars/Police");
    // The whole object is copied, and the result is the component on the copy that matches the one
    // passed in.
    Probe* copied = Instantiate(templProbe);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, templProbe);
    EXPECT_EQ(copied->gameObject()->name, "Police(Clone)");
}

// The factory hears which form to build; a copy of a copy comes out in the form of its original,
// and a plain copy of the template in the template's own form.
TEST_F(ResourcesTest, AVariantReachesTheFactoryAndStaysWithItsCopies) {
    const GameObject* templ = Resources::Load("Game/Cars/Police");
    GameObject* police = engine::InstantiateVariant(templ, 2, Vector3{1, 0, 0}, Quaternion::identity);
    ASSERT_NE(police, nullptr);
    EXPECT_TRUE(Vector3::Approximately(police->transform()->Position(), {1, 0, 0}));
    ASSERT_NE(Instantiate(police), nullptr);
    ASSERT_NE(Instantiate(templ), nullptr);
    ASSERT_NE(engine::InstantiateVariant(police, 0, Vector3{}, Quaternion::identity), nullptr);
    // In order: 0 for the template, 2 for police, 2 for the copy of police, 0 for the plain copy
    // of the template, and 0 where an explicit variant overrides the one police was built with.
    EXPECT_EQ(variants, (std::vector<int>{0, 2, 2, 0, 0}));
}

TEST_F(ResourcesTest, ObjectsNoFactoryBuiltCannotBeCopied) {
    const int warningsBefore = engine::Log::WarningCount();
    EXPECT_EQ(Instantiate(MakeObject("Handmade")), nullptr);
    EXPECT_EQ(Instantiate(static_cast<const GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(engine::Log::WarningCount() - warningsBefore, 2);
    // The one root is the handmade original; the refused copies left nothing behind.
    EXPECT_EQ(scene().rootCount(), 1);
}

TEST_F(ResourcesTest, CopiesMadeWhileASceneLoadsWakeWithTheScene) {
    engine::SceneManager::RegisterScene("Garage", [](engine::Scene&) {
        Instantiate(Resources::Load("Game/Cars/Police"), Vector3{}, Quaternion::identity);
    });
    const auto load = engine::SceneManager::LoadSceneAsync("Garage", engine::LoadSceneMode::Additive);
    // With activation held back, two frames pass without the copy waking; once released, one
    // further frame wakes the car.
    load->allowSceneActivation = false;
    Step(2);
    EXPECT_TRUE(journal.empty());
    load->allowSceneActivation = true;
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"car.Awake", "car.OnEnable"}));
}

TEST_F(ResourcesTest, FailingFactoriesAreLoggedAndGiveNothing) {
    Resources::Register("Broken/Throws", [](const InstantiateContext&) -> GameObject* {
        // The exception must stay inside Load, which turns it into a warning and a null result,
        // the same as for a factory returning null.
        throw std::runtime_error("no mesh");
    });
    Resources::Register("Broken/Empty", [](const InstantiateContext&) -> GameObject* { return nullptr; });
    const int warningsBefore = engine::Log::WarningCount();
    EXPECT_EQ(Resources::Load("Broken/Throws"), nullptr);
    EXPECT_EQ(Resources::Load("Broken/Empty"), nullptr);
    EXPECT_EQ(engine::Log::WarningCount() - warningsBefore, 2);
}

TEST_F(ResourcesTest, ReRegisteringDropsTheOldTemplate) {
    // A Ref notices the destruction of its object, where a raw pointer to the old template would
    // dangle.
    const engine::Ref<GameObject> old(Resources::Load("Game/Cars/Police"));
    Resources::Register("Game/Cars/Police", [](const InstantiateContext&) { return GameObject::Create("Police2"); });
    EXPECT_FALSE(old);
    EXPECT_EQ(Resources::Load("Game/Cars/Police")->name, "Police2");
}

}  // namespace
