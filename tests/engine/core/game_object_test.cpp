/*
 * Builds small object trees and checks how components, objects and message receivers are found in
 * them. Component lookups go by type within one object, down to children or up to parents; the
 * static finds go by name, path, tag or type; messages go by string name to handlers that
 * behaviours have registered. Inactive objects are left out of these searches unless a lookup asks
 * for them. Layer names, masks and the range of valid layers are checked at the end.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "tests/engine/core/probe.hpp"
#include "tests/support/test_world.hpp"

using engine::GameObject;
using engine::LayerMask;

namespace {

// PoliceCar derives from Vehicle and Siren stands apart from both, which lets the lookups tell
// exact, derived and unrelated types from each other.
class Vehicle : public engine::Behaviour {};
class PoliceCar : public Vehicle {};
class Siren final : public engine::Behaviour {};

// Receives "OnCarReset" (no argument) and "OnDamage" (a float).
class Receiver : public engine::Behaviour {
public:
    // Handlers are registered in the constructor, so messages can arrive as soon as the component
    // is added. The vector is borrowed and must outlive the component.
    explicit Receiver(std::vector<std::string>* log) : log_(log) {
        RegisterMessage("OnCarReset", &Receiver::OnCarReset);
        RegisterMessage("OnDamage", &Receiver::OnDamage);
    }
    void OnCarReset() { log_->push_back(Name() + " reset"); }
    // The cast drops the fraction, so 12.0f is logged as "12" and not as "12.000000".
    void OnDamage(float amount) { log_->push_back(Name() + " damage " + std::to_string(static_cast<int>(amount))); }

private:
    std::vector<std::string>* log_;
};

class GameObjectTest : public TestWorld {
protected:
    std::vector<std::string> log;
};

TEST_F(GameObjectTest, GetComponentFindsExactAndDerivedTypesInOrder) {
    GameObject* car = MakeObject("Car");
    auto* police = car->AddComponent<PoliceCar>();
    auto* siren = car->AddComponent<Siren>();
    // The plain Vehicle is added after the PoliceCar on purpose: a search that took the first
    // match would return the PoliceCar instead.
    auto* plain = car->AddComponent<Vehicle>();
    EXPECT_EQ(car->GetComponent<PoliceCar>(), police);
    EXPECT_EQ(car->GetComponent<Vehicle>(), plain) << "an exact match wins over an earlier derived one";
    EXPECT_EQ(car->GetComponent<engine::Behaviour>(), police) << "otherwise the first derived one";
    EXPECT_EQ(car->GetComponent<Siren>(), siren);
    EXPECT_EQ(car->GetComponent<engine::Transform>(), car->transform());
    // The transform comes before the added components, so a search for the common base type ends
    // there.
    EXPECT_EQ(car->GetComponent<engine::Component>(), car->transform());
    EXPECT_EQ(car->GetComponent<Idle>(), nullptr);
    EXPECT_EQ(car->GetComponents<Vehicle>(), (std::vector<Vehicle*>{police, plain}));
    // The three added components are counted; the transform is a component but not a Behaviour.
    EXPECT_EQ(car->GetComponents<engine::Behaviour>().size(), 3U);
    EXPECT_EQ(siren->GetComponent<PoliceCar>(), police) << "components forward to their object";
}

TEST_F(GameObjectTest, ChildAndParentLookupsSkipInactiveObjectsUnlessAsked) {
    GameObject* root = MakeObject("Root");
    GameObject* body = MakeObject("Body", root->transform());
    GameObject* wheel = MakeObject("Wheel", body->transform());
    auto* wheelSiren = wheel->AddComponent<Siren>();
    auto* rootVehicle = root->AddComponent<Vehicle>();
    EXPECT_EQ(root->GetComponentInChildren<Siren>(), wheelSiren);
    EXPECT_EQ(wheel->GetComponentInParent<Vehicle>(), rootVehicle);
    EXPECT_EQ(wheel->GetComponentInParent<Siren>(), wheelSiren) << "self counts";

    auto* bodyVehicle = body->AddComponent<Vehicle>();
    EXPECT_EQ(wheel->GetComponentInParent<Vehicle>(), bodyVehicle) << "nearest first";
    // This also makes the wheel inactive in the hierarchy, although its own flag is untouched.
    // Downward searches from the root therefore lose its siren, while an upward search from the
    // wheel still climbs past the body to the active root.
    body->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Siren>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Siren>(true), wheelSiren);
    EXPECT_EQ(root->GetComponentsInChildren<Siren>().size(), 0U);
    EXPECT_EQ(root->GetComponentsInChildren<Siren>(true).size(), 1U);
    EXPECT_EQ(wheel->GetComponentInParent<Vehicle>(), rootVehicle) << "the inactive body is skipped";
    EXPECT_EQ(wheel->GetComponentInParent<Vehicle>(true), bodyVehicle);
}

TEST_F(GameObjectTest, FindsSeeOnlyActiveObjectsOfLoadedScenes) {
    GameObject* a = MakeObject("Patrol");
    a->tag = "Police";
    a->AddComponent<PoliceCar>();
    // Name and tag are the same as for the first object, so the single-result finds below must
    // prefer the one created earlier.
    GameObject* b = MakeObject("Patrol");
    b->tag = "Police";
    b->AddComponent<PoliceCar>();
    GameObject* light = MakeObject("Light", b->transform());
    GameObject* hidden = MakeObject("Hidden");
    hidden->AddComponent<Siren>();
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::Find("Patrol"), a);
    // The first "Patrol" has no child of that name, so the path search must go on to the second
    // one instead of giving up.
    EXPECT_EQ(GameObject::Find("Patrol/Light"), light);
    EXPECT_EQ(GameObject::Find("/Light"), nullptr) << "a leading slash names roots only";
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Police"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Police").size(), 2U);
    EXPECT_EQ(GameObject::FindObjectsOfType<PoliceCar>().size(), 2U);
    EXPECT_EQ(GameObject::FindObjectOfType<Siren>(), nullptr);
    EXPECT_TRUE(a->CompareTag("Police"));
    EXPECT_TRUE(a->GetComponent<PoliceCar>()->CompareTag("Police"));

    // With the first car inactive, the search by type moves on to the second.
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindObjectOfType<PoliceCar>(), b->GetComponent<PoliceCar>());
}

TEST_F(GameObjectTest, SendMessageReachesReceiversWithOrWithoutArguments) {
    GameObject* car = MakeObject("Car");
    car->AddComponent<Receiver>(&log);
    car->AddComponent<Idle>();
    EXPECT_TRUE(car->SendMessage("OnCarReset"));
    // A handler without parameters accepts a message that carries an argument and ignores it.
    EXPECT_TRUE(car->SendMessage("OnCarReset", 5));
    EXPECT_TRUE(car->SendMessage("OnDamage", 12.0f));
    EXPECT_FALSE(car->SendMessage("OnNobodyListens", 3)) << "a missing receiver is no error";
    EXPECT_EQ(log, (std::vector<std::string>{"Car reset", "Car reset", "Car damage 12"}));

    const int warningsBefore = engine::Log::WarningCount();
    // A string cannot serve as the float the handler expects, and the next call passes nothing at
    // all. Both log a warning without running the handler, so the log keeps its 3 entries.
    car->SendMessage("OnDamage", std::string("lots"));
    car->SendMessage("OnDamage");
    EXPECT_EQ(engine::Log::WarningCount() - warningsBefore, 2) << "argument mismatches are logged";
    EXPECT_EQ(log.size(), 3U);

    car->GetComponent<Receiver>()->SetEnabled(false);
    EXPECT_TRUE(car->SendMessage("OnCarReset")) << "disabled behaviours still receive";
    car->SetActive(false);
    EXPECT_FALSE(car->SendMessage("OnCarReset")) << "inactive objects receive nothing";
}

TEST_F(GameObjectTest, BroadcastGoesDownAndUpwardsGoesUp) {
    GameObject* root = MakeObject("Root");
    GameObject* middle = MakeObject("Middle", root->transform());
    GameObject* leaf = MakeObject("Leaf", middle->transform());
    GameObject* off = MakeObject("Off", middle->transform());
    for (GameObject* object : {root, middle, leaf, off}) {
        object->AddComponent<Receiver>(&log);
    }
    off->SetActive(false);
    // The broadcast includes the object it starts from but not its parent, and it passes over the
    // inactive "Off". The shared log shows that parents are served before children.
    middle->BroadcastMessage("OnCarReset");
    EXPECT_EQ(log, (std::vector<std::string>{"Middle reset", "Leaf reset"}));
    log.clear();
    // The upward path also starts with the sender itself and then visits the nearest ancestor
    // first.
    leaf->SendMessageUpwards("OnDamage", 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"Leaf damage 1", "Middle damage 1", "Root damage 1"}));
}

TEST_F(GameObjectTest, LayersAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    // An unknown name gives -1. Layer names are set through static functions, so this check has to
    // come before the name is defined below.
    EXPECT_EQ(LayerMask::NameToLayer("Vehicle"), -1);
    EXPECT_TRUE(LayerMask::DefineLayer(8, "Vehicle"));
    EXPECT_TRUE(LayerMask::DefineLayer(9, "Building"));
    EXPECT_FALSE(LayerMask::DefineLayer(4, "Sea")) << "built-in names stay";
    // Valid layers are 0 to 31, so 32 is one past the end. Layer 31 is valid but unnamed and reads
    // as an empty string.
    EXPECT_FALSE(LayerMask::DefineLayer(32, "Beyond"));
    EXPECT_EQ(LayerMask::LayerToName(8), "Vehicle");
    EXPECT_EQ(LayerMask::LayerToName(31), "");

    // The unknown name adds no bit, leaving 256 | 512 = 768.
    const LayerMask mask = LayerMask::GetMask({"Vehicle", "Building", "Unknown"});
    EXPECT_EQ(mask.value, (1U << 8U) | (1U << 9U));
    EXPECT_TRUE(mask.Contains(8));
    EXPECT_FALSE(mask.Contains(0));
    // Layers outside the range must simply read as absent; shifting by a negative count would be
    // undefined behaviour in C++.
    EXPECT_FALSE(mask.Contains(-1));
    EXPECT_FALSE(mask.Contains(32));

    GameObject* car = MakeObject("Car");
    car->SetLayer(LayerMask::NameToLayer("Vehicle"));
    // The out-of-range layer is refused and the object keeps layer 8.
    car->SetLayer(40);
    EXPECT_EQ(car->layer(), 8);
}

}  // namespace
