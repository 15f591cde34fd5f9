/*
 * Checks loading, unloading and switching of scenes through the static SceneManager. The fixture
 * collects two records: events holds the loaded and unloaded notifications, journal holds the
 * hooks of Probe objects, so a test can follow both the manager and the objects in a scene.
 * Requests are made between frames, and Step carries them out, which is why many tests compare the
 * state before and after it. Refs show whether an object outlived a change of scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_manager.hpp"
#include "tests/engine/core/probe.hpp"
#include "tests/support/test_world.hpp"

using engine::GameObject;
using engine::LoadSceneMode;
using engine::Ref;
using engine::Scene;
using engine::SceneManager;

namespace {

class SceneManagerTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        SceneManager::sceneLoaded.Subscribe([this](Scene scene, LoadSceneMode mode) {
            events.push_back("loaded " + scene.name() + (mode == LoadSceneMode::Single ? " single" : " additive"));
        });
        SceneManager::sceneUnloaded.Subscribe([this](Scene scene) { events.push_back("unloaded " + scene.name()); });
    }

    // Registers a scene holding one object named after it, with a Probe.
    int RegisterSimple(const std::string& name) {
        // The builder ignores its Scene argument because objects made while it runs land in the
        // scene being built, not in the active one.
        return SceneManager::RegisterScene(name, [this, name](Scene&) {
            MakeObject(name + "Root")->AddComponent<Probe>(&journal, name);
        });
    }

    std::vector<std::string> events;
    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

TEST_F(SceneManagerTest, BuildIndicesFollowRegistrationOrder) {
    EXPECT_EQ(RegisterSimple("Menu"), 0);
    EXPECT_EQ(RegisterSimple("Game"), 1);
    // Registering a name again replaces its builder but not its place, so the count stays at 2.
    // The test's own scene is not part of that count.
    EXPECT_EQ(RegisterSimple("Menu"), 0) << "re-registering keeps the index";
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationThenWakes) {
    const std::vector<engine::SceneStep> steps = {
        [this](Scene&) { MakeObject("Road")->AddComponent<Probe>(&journal, "road"); },
        [](Scene&) { MakeObject("Lights"); },
        [](Scene&) { MakeObject("Signs"); },
    };
    SceneManager::RegisterScene("City", engine::SceneBuilder(steps));
    const std::shared_ptr<engine::AsyncOperation> load = SceneManager::LoadSceneAsync("City", LoadSceneMode::Additive);
    ASSERT_NE(load, nullptr);
    // Set before the first frame. Otherwise the scene would go live as soon as its last step is
    // done, and there would be no held state to look at.
    load->allowSceneActivation = false;
    bool completed = false;
    load->completed.Subscribe([&completed](engine::AsyncOperation&) { completed = true; });

    std::vector<float> progress;
    // One build step runs per frame, and building covers the first 0.9 of the progress: 0.9 * 1/3
    // = 0.3, then 0.6, then 0.9. The other three frames show the value standing still while
    // activation is held.
    for (int frame = 0; frame < 6; ++frame) {
        Step();
        progress.push_back(load->progress());
    }
    EXPECT_THAT(progress, testing::Pointwise(testing::FloatNear(1e-6f), {0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(load->isDone());
    EXPECT_TRUE(journal.empty()) << "objects of a held scene are asleep";
    EXPECT_EQ(GameObject::Find("Road"), nullptr);
    const Scene city = SceneManager::GetSceneByName("City");
    // The handle is valid while the scene is still loading, so IsValid does not tell whether it
    // can be used; isLoaded does.
    EXPECT_TRUE(city.IsValid());
    EXPECT_FALSE(city.isLoaded());
    EXPECT_EQ(city.rootCount(), 3);

    load->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(city.isLoaded());
    EXPECT_EQ(events, (Lines{"loaded City additive"}));
    // Activation comes at the end of the frame, after the updates, so Start has to wait for the
    // next one.
    EXPECT_EQ(journal, (Lines{"road.Awake", "road.OnEnable"}));
    EXPECT_NE(GameObject::Find("Road"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene(), scene()) << "an additive load leaves the active scene";
}

TEST_F(SceneManagerTest, ImmediateLoadCompletesAtTheEndOfTheFrame) {
    RegisterSimple("Menu");
    // The returned handle names a scene that is still to be built. The old scene stays active
    // until the frame ends.
    const Scene menu = SceneManager::LoadScene("Menu");
    EXPECT_FALSE(menu.isLoaded());
    EXPECT_EQ(SceneManager::GetActiveScene(), scene());
    Step();
    EXPECT_TRUE(menu.isLoaded());
    EXPECT_EQ(SceneManager::GetActiveScene(), menu);
    // In a single load the old scene is gone before the new one is announced, so a sceneLoaded
    // handler no longer finds the old objects.
    EXPECT_EQ(events, (Lines{"unloaded TestScene", "loaded Menu single"}));
    EXPECT_FALSE(scene().isLoaded());
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneManagerTest, SingleLoadKeepsSurvivorsAndDestroysTheRest) {
    RegisterSimple("Garage");
    GameObject* manager = MakeObject("AppManager");
    manager->AddComponent<Probe>(&journal, "manager");
    // Moves the object out of the test scene into the manager's own one, which a single load
    // leaves alone. It has to happen before the load.
    SceneManager::DontDestroyOnLoad(manager);
    const Ref<GameObject> local(MakeObject("Local"));
    const Ref<GameObject> survivor(manager);

    SceneManager::LoadScene("Garage");
    Step(2);
    EXPECT_FALSE(local);
    ASSERT_TRUE(survivor);
    EXPECT_EQ(survivor->scene(), SceneManager::DontDestroyOnLoadScene());
    EXPECT_TRUE(survivor->IsLive());
    EXPECT_EQ(GameObject::FindObjectOfType<Probe>() != nullptr, true);
    EXPECT_EQ(GameObject::FindObjectsOfType<Probe>().size(), 2U) << "garage probe and the survivor";
    // Survival must not pass through a disable and enable cycle, since that would run a manager's
    // cleanup on each change of scene.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "manager.OnDisable"), 0);
}

TEST_F(SceneManagerTest, DontDestroyOnLoadRefusesChildren) {
    GameObject* parent = MakeObject("Parent");
    GameObject* child = MakeObject("Child", parent->transform());
    const int warningsBefore = engine::Log::WarningCount();
    // Just root objects can be kept. The child is refused with a warning and stays in its scene
    // under its parent.
    SceneManager::DontDestroyOnLoad(child);
    EXPECT_EQ(engine::Log::WarningCount() - warningsBefore, 1);
    EXPECT_EQ(child->scene(), scene());
}

TEST_F(SceneManagerTest, AdditiveLoadAndUnloadRaiseTheirEvents) {
    RegisterSimple("Block");
    SceneManager::LoadScene("Block", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    const Ref<GameObject> root(GameObject::Find("BlockRoot"));
    ASSERT_TRUE(root);

    // The request only marks the scene. Its objects still live through the next frame, which is
    // why Start, Update and LateUpdate come before OnDisable in the journal.
    const std::shared_ptr<engine::AsyncOperation> unload = SceneManager::UnloadSceneAsync("Block");
    ASSERT_NE(unload, nullptr);
    // A null result tells the caller that there is no operation to wait for. The first request
    // goes on unharmed.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Block"), nullptr) << "already being unloaded";
    EXPECT_TRUE(root) << "unloading completes at the end of the frame";
    Step();
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(root);
    EXPECT_EQ(events, (Lines{"loaded Block additive", "unloaded Block"}));
    EXPECT_EQ(journal, (Lines{"Block.Awake", "Block.OnEnable", "Block.Start", "Block.Update", "Block.LateUpdate",
                              "Block.OnDisable", "Block.OnDestroy"}));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneManagerTest, RefusedRequestsLogAndChangeNothing) {
    const int warningsBefore = engine::Log::WarningCount();
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere").IsValid());
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(SceneManager::LoadScene(7).IsValid());
    EXPECT_EQ(SceneManager::UnloadSceneAsync(scene()), nullptr) << "the last loaded scene stays";
    EXPECT_FALSE(SceneManager::CreateScene("TestScene").IsValid()) << "name taken";
    // One warning for each of the five refusals: two unknown names, an index out of range, the
    // last loaded scene and a name in use.
    EXPECT_EQ(engine::Log::WarningCount() - warningsBefore, 5);
    // A refused request could still have been queued, so a frame has to pass before the scene and
    // the events are checked.
    Step();
    EXPECT_TRUE(scene().isLoaded());
    EXPECT_TRUE(events.empty());
}

TEST_F(SceneManagerTest, ReloadByBuildIndexRebuildsTheScene) {
    const int index = RegisterSimple("Game");
    SceneManager::LoadScene("Game");
    Step();
    const Ref<GameObject> first(GameObject::Find("GameRoot"));
    // Loading the scene that is already active is not a no-op: the old objects are destroyed and
    // the builder runs again, so the same name now finds a new object.
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
    Step();
    EXPECT_FALSE(first);
    EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), index);
    EXPECT_EQ(events.back(), "loaded Game single");
}

TEST_F(SceneManagerTest, SceneAccessorsAndActiveScene) {
    MakeObject("A");
    MakeObject("B");
    const Scene second = SceneManager::CreateScene("Second");
    // Index 0 is the test scene, so the new one is at 1, and 2 lies past the end and gives an
    // invalid scene.
    EXPECT_EQ(SceneManager::GetSceneAt(1), second);
    EXPECT_FALSE(SceneManager::GetSceneAt(2).IsValid());
    EXPECT_TRUE(SceneManager::SetActiveScene(second));
    // New objects go to the active scene, so C lands in the second one while A and B stay behind.
    GameObject* c = MakeObject("C");
    EXPECT_EQ(c->scene(), second);
    // The list is a copy in creation order, so it remains usable after one of its objects has
    // moved.
    const std::vector<GameObject*> roots = scene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2U);
    EXPECT_EQ(roots[0]->name, "A");
    EXPECT_EQ(roots[1]->name, "B");
    EXPECT_TRUE(SceneManager::MoveGameObjectToScene(roots[0], second));
    // C was made there and A has just been moved in, which gives 2.
    EXPECT_EQ(second.rootCount(), 2);
    EXPECT_FALSE(SceneManager::SetActiveScene(Scene{}));
}

}  // namespace
