#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/vehicle/vehicle_audio.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/util/math_helper.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/hud.hpp"
#include "tests/support/test_world.hpp"

#include <memory>
#include <string>

namespace game::testing {

/// An engine world with physics, an in-memory preference store, a canvas, a session and a
/// weightless player car whose speed the test sets (no ground, no gravity, no air drag, so a
/// velocity given to the body stays exactly as given).
class HudWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        physics_ = std::make_unique<engine::PhysicsSystem>();
        runtime().AddSystem(physics_.get());
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsObject::Reset();
        canvas = engine::UiFactory::CreateCanvas("Canvas")->transform();
        session = MakeObject("Gameplay")->AddComponent<Gameplay>();
    }

    void TearDown() override {
        runtime().RemoveSystem(physics_.get());
        PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
        TestWorld::TearDown();
        physics_.reset();
    }

    /// The player's car, registered with the session.
    Car* MakePlayerCar() {
        engine::GameObject* object = MakeObject("PlayerCar");
        body = object->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(1200.0f);
        object->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 1.0f, 4.0f});
        controller = object->AddComponent<engine::VehicleController>();
        controller->SetAerodynamicDrag(0.0f);
        object->AddComponent<engine::VehicleAudio>();
        Car* car = object->AddComponent<Car>();
        session->playerCar = car;
        return car;
    }

    /// Gives the car a forward speed (m/s, negative backwards) and lets the controller report it.
    void Drive(float speed) {
        body->SetVelocity({0.0f, 0.0f, speed});
        Step(3);
    }

    /// The session's display unit as the session sets it from the "unit" record.
    void SetUnit(MathHelper::Unit unit) {
        const bool kmh = unit == MathHelper::Unit::Kmh;
        session->unit = unit;
        session->unitSpeedLabel = kmh ? MathHelper::abbreviation_Kmh : MathHelper::abbreviation_MPH;
        session->unitLengthLabel = kmh ? MathHelper::abbreviation_Km : MathHelper::abbreviation_mi;
        session->unitSpeedFactor = kmh ? 1.0f : MathHelper::kmh2mph;
        session->unitLengthFactor = kmh ? 1.0f : MathHelper::km2mi;
    }

    /// An element of `type` configured before it wakes, on a text (or, for the image types, an
    /// image) under the canvas.
    HUD* MakeHud(HUD::Type type, HUD::UpdateType updateType = HUD::UpdateType::Update,
                 const std::string& sceneText = {}) {
        engine::GameObject* object =
            HUD::UsesImage(type) ? engine::UiFactory::CreateImage(canvas, "Image")->gameObject()
                                 : engine::UiFactory::CreateText(canvas, "Text", sceneText)->gameObject();
        object->SetActive(false);
        auto* hud = object->AddComponent<HUD>();
        hud->gameplay = session;
        hud->type = type;
        hud->updateType = updateType;
        object->SetActive(true);
        return hud;
    }

    static engine::Text& TextOf(const HUD& hud) { return *hud.GetComponent<engine::Text>(); }
    static engine::Image& ImageOf(const HUD& hud) { return *hud.GetComponent<engine::Image>(); }

    engine::Transform* canvas = nullptr;
    Gameplay* session = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::VehicleController* controller = nullptr;

private:
    std::unique_ptr<engine::PhysicsSystem> physics_;
};

}  // namespace game::testing
