#pragma once

#include <cmath>
#include <cstddef>

#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/draw_list_2d.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/support/test_world.hpp"

/// A TestWorld with input wired, a 1280×720 screen and helpers to read the UI overlay.
class UiTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Input::Reset();
        runtime().AddSystem(&input_);
        SetScreen(1280, 720);
    }

    void TearDown() override {
        runtime().RemoveSystem(&input_);
        engine::Input::Reset();
        SetScreen(1280, 720);
        TestWorld::TearDown();
    }

    static void SetScreen(int width, int height) {
        engine::Screen::width = width;
        engine::Screen::height = height;
    }

    /// The overlay the UI would draw now.
    static engine::DrawList2D BuildOverlay() {
        engine::DrawList2D list;
        engine::UiSystem::BuildOverlay(list);
        return list;
    }

    /// Total area of the triangles of `list`, square pixels.
    static float TriangleArea(const engine::DrawList2D& list) {
        const auto& v = list.Vertices();
        const auto& idx = list.Indices();
        float area = 0.0f;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            const engine::Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }

    /// The centre of `rt` on screen, pixels.
    static engine::Vector2 CenterOf(const engine::RectTransform& rt) { return rt.ScreenRect().center(); }

private:
    engine::InputSystem input_;
};
