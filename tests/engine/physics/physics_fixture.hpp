/*
 * Gives the physics tests a world with a running PhysicsSystem, helpers that build simple bodies,
 * and a probe that records callbacks. SetUp starts the base world, resets the shared physics
 * settings and registers the system; TearDown undoes this in an order that keeps the system alive
 * until the world is gone. One extra probe on an object without a collider acts as a clock, so
 * tests can wait for fixed steps instead of frames.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "tests/support/test_world.hpp"

/// Counts fixed steps and records every contact and trigger callback its object receives.
class PhysicsProbe : public engine::Behaviour {
public:
    void FixedUpdate() override { ++fixedSteps; }
    // The collision is assigned to a member so that tests can inspect it after the callback has
    // returned.
    void OnCollisionEnter(engine::Collision& c) override { ++enters; lastEnter = c; }
    void OnCollisionStay(engine::Collision& c) override { ++stays; lastStay = c; }
    void OnCollisionExit(engine::Collision& c) override { ++exits; lastExit = c; }
    // Only entering sets lastTrigger, so it still names the collider after the exit.
    void OnTriggerEnter(engine::Collider* other) override { ++triggerEnters; lastTrigger = other; }
    void OnTriggerStay(engine::Collider*) override { ++triggerStays; }
    void OnTriggerExit(engine::Collider*) override { ++triggerExits; }

    int fixedSteps = 0;
    int enters = 0;
    int stays = 0;
    int exits = 0;
    int triggerEnters = 0;
    int triggerStays = 0;
    int triggerExits = 0;
    engine::Collision lastEnter;
    engine::Collision lastStay;
    engine::Collision lastExit;
    engine::Collider* lastTrigger = nullptr;
};

/// TestWorld with a PhysicsSystem in the runtime and default physics settings.
class PhysicsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // These settings are static and survive a test. Resetting them here stops a test that
        // turns trigger hits off from changing the next one.
        engine::Physics::gravity = {0.0f, -9.81f, 0.0f};
        engine::Physics::queriesHitTriggers = true;
        engine::Physics::ResetLayerCollisions();
        system_ = std::make_unique<engine::PhysicsSystem>();
        // The runtime gets a raw pointer; ownership stays with system_, which is why TearDown must
        // unregister it before freeing it.
        runtime().AddSystem(system_.get());
        clockProbe_ = MakeObject("Clock")->AddComponent<PhysicsProbe>();
    }
    void TearDown() override {
        runtime().RemoveSystem(system_.get());
        TestWorld::TearDown();
        // Freed after the world's teardown, so the system still exists while the world is being
        // taken down.
        system_.reset();
        engine::Physics::ResetLayerCollisions();
    }

    /// Runs frames until `steps` more fixed steps ran.
    void FixedSteps(int steps) {
        const int target = clockProbe_->fixedSteps + steps;
        // The frame limit ends the wait if steps stop coming; 25 steps allow up to 54 frames. The
        // comparison uses >= because a frame may run past the target.
        UpdateUntil(steps * 2 + 4, [&] { return clockProbe_->fixedSteps >= target; });
    }

    /// A static box of `size` centred at `position`.
    static engine::BoxCollider* StaticBox(engine::Vector3 position, engine::Vector3 size, const std::string& name = "Static") {
        engine::GameObject* object = MakeObject(name);
        object->transform()->SetPosition(position);
        // No Rigidbody is added, and that is what makes the box static.
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }
    /// A 20 × 1 × 20 m ground whose top face is at y = 0.
    static engine::BoxCollider* Ground() { return StaticBox({0, -0.5f, 0}, {20, 1, 20}, "Ground"); }
    /// A dynamic unit box of `mass` kg at `position`.
    static engine::Rigidbody* DynamicBox(engine::Vector3 position, float mass = 1.0f, const std::string& name = "Box") {
        engine::GameObject* object = MakeObject(name);
        object->transform()->SetPosition(position);
        // Keeps the collider's default size of one unit, so a box resting on the ground has its
        // centre at y 0.5.
        object->AddComponent<engine::BoxCollider>();
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        return body;
    }

    engine::PhysicsSystem& system() { return *system_; }

private:
    std::unique_ptr<engine::PhysicsSystem> system_;
    // Not owned: the probe belongs to the "Clock" object, and SetUp assigns a new one for each
    // test.
    PhysicsProbe* clockProbe_ = nullptr;
};
