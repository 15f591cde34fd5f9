#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/math/rect.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

/// Expects every control inside a `width` x `height` screen and none over another; failures name
/// the controls and the screen size. The screen's layout must be computed for that size first.
inline void ExpectOnScreenAndApart(const std::vector<engine::Selectable*>& controls, int width, int height) {
    const std::string at = std::to_string(width) + "x" + std::to_string(height);
    for (std::size_t a = 0; a < controls.size(); ++a) {
        const engine::Rect r = controls[a]->GetComponent<engine::RectTransform>()->ScreenRect();
        const std::string& name = controls[a]->gameObject()->name;
        EXPECT_TRUE(r.xMin() >= 0.0f && r.yMin() >= 0.0f && r.xMax() <= static_cast<float>(width) &&
                    r.yMax() <= static_cast<float>(height))
            << name << " at " << at;
        for (std::size_t b = a + 1; b < controls.size(); ++b) {
            const engine::Rect o = controls[b]->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_FALSE(r.Overlaps(o)) << name << " over " << controls[b]->gameObject()->name << " at " << at;
        }
    }
}
