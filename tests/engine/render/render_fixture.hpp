/*
 * Shared base for render tests that need no window: it sets up the test world, a fixed screen size
 * and a null renderer, and offers helpers that place cameras and mesh renderers. Derived fixtures
 * call this SetUp first and then add their own objects.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "tests/support/test_world.hpp"

/// Engine world with a headless renderer, default render settings and a 1280 × 720 screen.
class RenderWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Render settings and screen size are static and outlive a test, so they are set again
        // before each one; TearDown resets the settings too.
        engine::RenderSettings::Reset();
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        renderer = std::make_unique<engine::NullRenderer>();
    }
    void TearDown() override {
        // The renderer is released while the world it drew still exists.
        renderer.reset();
        TestWorld::TearDown();
        engine::RenderSettings::Reset();
    }

    /// A camera at `position` looking at `target`.
    static engine::Camera* MakeCamera(engine::Vector3 position, engine::Vector3 target,
                                      const std::string& tag = "MainCamera") {
        engine::GameObject* go = MakeObject("Camera");
        go->tag = tag;
        go->transform()->SetPosition(position);
        // The position must be set first, because the look direction is taken from where the
        // camera stands.
        go->transform()->LookAt(target);
        return go->AddComponent<engine::Camera>();
    }

    /// A renderer of `mesh` (default: unit box) at `position`.
    engine::MeshRenderer* MakeRenderer(engine::Vector3 position, std::shared_ptr<engine::Mesh> mesh = nullptr,
                                       std::shared_ptr<engine::Material> material = nullptr) {
        engine::GameObject* go = MakeObject("Box");
        go->transform()->SetPosition(position);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh ? mesh : box;
        r->material = material ? material : grey;
        return r;
    }

    // Default renderers share this one mesh and one material, so they differ only in their
    // transforms unless a test passes its own.
    std::shared_ptr<engine::Mesh> box = engine::MeshBuilder::Box();
    std::shared_ptr<engine::Material> grey = engine::Material::Create(engine::Color::gray);
    std::unique_ptr<engine::NullRenderer> renderer;
};
