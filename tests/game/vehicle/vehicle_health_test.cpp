/*
 * Covers three vehicle helpers: a health counter with its bar and events, a modifier that raises a
 * body's drag for a short time after a hit, and the switch that attaches the ground material
 * manager. Health is changed by direct calls whose return value, bar fill and event counts are
 * compared after each one. Collisions are handed to the drag modifier directly, so the drag tests
 * need no real contact and only step time to let the effect run out.
 */
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/image.hpp"
#include "engine/vehicle/ground_material_manager.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/vehicle/rigidbody_drag_modifier.hpp"
#include "game/vehicle/vehicle_controller_helper.hpp"
#include "game/vehicle/vehicle_health.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

class VehicleHealthTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        health = MakeObject("Police")->AddComponent<VehicleHealth>();
        bar = MakeObject("Bar")->AddComponent<engine::Image>();
        // The bar and the event handlers are attached before the first step, so they are in place
        // when the component starts.
        health->healthBarImage = bar;
        health->onDecrease.Subscribe([this](VehicleHealth*) { ++decreases; });
        health->onDie.Subscribe([this](VehicleHealth*) { ++deaths; });
        Step();
    }

    VehicleHealth* health = nullptr;
    engine::Image* bar = nullptr;
    int decreases = 0;
    int deaths = 0;
};

TEST_F(VehicleHealthTest, DecreasesReportEachStepAndTheEnd) {
    struct Hit {
        float value;
        bool dead;
        float left;
        int deaths;
    };
    // Starting from 100, three hits of 30 leave 70, 40 and 10, and the fourth stops at 0 instead
    // of -20. A hit at 0 reports death a second time. Negative values heal: -20 brings 0 back to
    // 20, and -500 stops at the maximum of 100.
    const Hit hits[] = {{30.0f, false, 70.0f, 0}, {30.0f, false, 40.0f, 0}, {30.0f, false, 10.0f, 0},
                        {30.0f, true, 0.0f, 1},   {5.0f, true, 0.0f, 2},    {-20.0f, false, 20.0f, 2},
                        {-500.0f, false, 100.0f, 2}};
    int count = 0;
    for (const Hit& hit : hits) {
        EXPECT_EQ(health->Decrease(hit.value), hit.dead) << hit.value;
        EXPECT_FLOAT_EQ(health->currentHealth(), hit.left);
        EXPECT_FLOAT_EQ(bar->fillAmount, hit.left / 100.0f);
        EXPECT_EQ(deaths, hit.deaths);
        // onDecrease fires once per call, for healing and for hits at zero as well, so its count
        // equals the number of rows processed.
        EXPECT_EQ(decreases, ++count);
    }
}

TEST_F(VehicleHealthTest, NormalizedDecreaseClampsTheFraction) {
    health->maxHealth = 200.0f;
    VehicleHealth* fresh = MakeObject("Thief")->AddComponent<VehicleHealth>();
    // The maximum is changed before the first step, so this component starts at 200.
    fresh->maxHealth = 200.0f;
    Step();
    // The fraction is taken of the maximum: 0.25 * 200 = 50, leaving 150. Below, -1 is treated as
    // 0 and removes nothing, while 1.5 is treated as 1 and removes everything.
    EXPECT_FALSE(fresh->NormalizedDecrease(0.25f));
    EXPECT_FLOAT_EQ(fresh->currentHealth(), 150.0f);
    EXPECT_FLOAT_EQ(fresh->currentNormalizedHealth(), 0.75f);
    EXPECT_FALSE(fresh->NormalizedDecrease(-1.0f));
    EXPECT_FLOAT_EQ(fresh->currentHealth(), 150.0f);
    EXPECT_TRUE(fresh->NormalizedDecrease(1.5f));
    EXPECT_FLOAT_EQ(fresh->currentHealth(), 0.0f);
    fresh->Reset();
    EXPECT_FLOAT_EQ(fresh->currentHealth(), 200.0f);
}

class RigidbodyDragModifierTest : public TestWorld {
protected:
    static constexpr int kWallLayer = 9;

    void SetUp() override {
        TestWorld::SetUp();
        engine::GameObject* car = MakeObject("Car");
        body = car->AddComponent<engine::Rigidbody>();
        // A resting drag of 0.1 differs from the raised 2.0, so the tests can tell whether the
        // original value was restored.
        body->SetDrag(0.1f);
        body->SetUseGravity(false);
        modifier = car->AddComponent<RigidbodyDragModifier>();
        modifier->mask = engine::LayerMask::Of(kWallLayer);
        Step();
    }

    // A contact with `collider`, as the physics step reports it.
    void Hit(engine::Collider* collider) {
        // Only the collider and its object are filled in; the other fields keep their defaults.
        engine::Collision collision;
        collision.collider = collider;
        collision.gameObject = collider->gameObject();
        modifier->OnCollisionEnter(collision);
    }

    static engine::BoxCollider* Wall(int layer) {
        engine::GameObject* wall = MakeObject("Wall");
        wall->SetLayer(layer);
        return wall->AddComponent<engine::BoxCollider>();
    }

    engine::Rigidbody* body = nullptr;
    RigidbodyDragModifier* modifier = nullptr;
};

TEST_F(RigidbodyDragModifierTest, RepeatedHitsExtendTheRaisedDrag) {
    engine::BoxCollider* wall = Wall(kWallLayer);
    Hit(wall);
    EXPECT_FLOAT_EQ(body->drag(), 2.0f);
    // The raised drag lasts longer than 0.2 s but no longer than 0.3 s after the latest hit. At
    // 0.4 s it would already have ended if the second hit had not restarted the time.
    StepSeconds(0.2f);
    Hit(wall);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(body->drag(), 2.0f) << "0.4 s after the first hit, 0.2 s after the second";
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(body->drag(), 0.1f);
}

TEST_F(RigidbodyDragModifierTest, OnlyHitsOnTheMaskCount) {
    // Layer 0 is outside the mask, so the drag must stay at its resting value.
    Hit(Wall(0));
    EXPECT_FLOAT_EQ(body->drag(), 0.1f);
    // A collider child of a body takes the body's layer.
    engine::GameObject* truck = MakeObject("Truck");
    truck->SetLayer(kWallLayer);
    truck->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    // The trailer itself is left off the wall layer and only its parent with the Rigidbody is on
    // it, so a raised drag shows that the body's layer was tested.
    engine::GameObject* trailer = MakeObject("Trailer", truck->transform());
    trailer->transform()->SetLocalPosition({0.0f, 0.0f, 10.0f});
    Hit(trailer->AddComponent<engine::BoxCollider>());
    EXPECT_FLOAT_EQ(body->drag(), 2.0f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(body->drag(), 0.1f);
}

TEST_F(VehicleHealthTest, GroundMaterialManagerFollowsTheEffectsSwitch) {
    auto* controller = MakeObject("Car")->AddComponent<engine::VehicleController>();
    VehicleControllerHelper::SetGroundMaterialManager(*controller, true);
    // The scene holds no manager yet, so switching the effects on has nothing to attach and must
    // leave the reference empty.
    EXPECT_FALSE(controller->groundMaterialManager);
    auto* surfaces = MakeObject("Surfaces")->AddComponent<engine::GroundMaterialManager>();
    VehicleControllerHelper::SetGroundMaterialManager(*controller, true);
    EXPECT_EQ(controller->groundMaterialManager.Get(), surfaces);
    // Switching off clears the reference on the controller even though the manager is still in the
    // scene.
    VehicleControllerHelper::SetGroundMaterialManager(*controller, false);
    EXPECT_FALSE(controller->groundMaterialManager);
}

}  // namespace
}  // namespace game
