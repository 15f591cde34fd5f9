/*
 * Checks the order in which CanvasWalker::SortRoots lists canvases: by sortingOrder, then by place
 * in the hierarchy. Canvases are built in a scrambled state, and their object names are compared
 * as one list, so a missing or extra canvas fails as well as a misplaced one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas_walker.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

std::vector<std::string> SortedRootNames() {
    std::vector<std::string> names;
    for (const Canvas* canvas : CanvasWalker::SortRoots()) {
        names.push_back(canvas->gameObject()->name);
    }
    return names;
}

class CanvasOrderTest : public UiTest {
protected:
    static Canvas* MakeCanvas(const std::string& name, int sortingOrder, Transform* parent = nullptr) {
        auto* canvas = MakeObject(name, parent)->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }
};

}  // namespace

// Nested has order 5 but no overrideSorting, so it is not listed apart from A. Popup overrides and
// sorts by itself, after its parent A and before B at the same order 0. Hidden, Off and Gone are
// left out.
TEST_F(CanvasOrderTest, CanvasesSortByOrderThenHierarchyWhateverOrderTheyWereEnabledIn) {
    Canvas* a = MakeCanvas("A", 0);
    Canvas* b = MakeCanvas("B", 0);
    MakeCanvas("Back", -1);
    MakeCanvas("Nested", 5, a->transform());
    Canvas* popup = MakeCanvas("Popup", 0, a->transform());
    popup->overrideSorting = true;
    Canvas* hidden = MakeCanvas("Hidden", 0);
    hidden->gameObject()->SetActive(false);
    Canvas* off = MakeCanvas("Off", 0);
    off->SetEnabled(false);
    Canvas* gone = MakeCanvas("Gone", 0);
    Object::DestroyImmediate(gone->gameObject());
    // Re-enabled last, yet still found where the hierarchy has it.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(SortedRootNames(), (std::vector<std::string>{"Back", "A", "Popup", "B"}));

    // B now ties with Back at -1 and wins by coming first among the siblings.
    b->transform()->SetAsFirstSibling();
    b->sortingOrder = -1;
    off->SetEnabled(true);
    EXPECT_EQ(SortedRootNames(), (std::vector<std::string>{"B", "Back", "A", "Popup", "Off"}));
}
