#pragma once

#include <string>
#include <vector>

#include "engine/math/color.hpp"

namespace engine {

class Button;
class Canvas;
class Dropdown;
class EventSystem;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class Transform;

/// Builds the common widgets in code, wired and sized like their usual defaults.
///
/// Every function makes the object(s) in the active scene under `parent` (a canvas or any UI
/// object; nullptr = scene root) and returns the main component; the root object is
/// named `name`. Sizes are canvas units.
class UiFactory {
public:
    /// A screen canvas (1280×720 reference, match 0.5) at `sortingOrder`.
    static Canvas* CreateCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
    /// The event system object of the scene being built (or, outside a scene build, of any loaded
    /// scene), unless one exists already (then that one).
    static EventSystem* CreateEventSystem();
    /// A plain object with a RectTransform of `size`, centred.
    static RectTransform* CreateRect(Transform* parent, const std::string& name, float width = 100.0f, float height = 100.0f);
    /// A 100×100 image of `color`.
    static Image* CreateImage(Transform* parent, const std::string& name = "Image", Color color = Color::white);
    /// A label 160×30, 14 units, dark grey, upper left.
    static Text* CreateText(Transform* parent, const std::string& name = "Text", const std::string& text = {}, int fontSize = 14);
    /// A panel stretched over the parent, translucent white.
    static Image* CreatePanel(Transform* parent, const std::string& name = "Panel");
    /// A 160×30 button with a centred "Text" child showing `label`.
    static Button* CreateButton(Transform* parent, const std::string& name = "Button", const std::string& label = "Button");
    /// A 160×20 slider: "Background", "Fill Area/Fill", "Handle Slide Area/Handle".
    static Slider* CreateSlider(Transform* parent, const std::string& name = "Slider");
    /// A 160×20 toggle: "Background/Checkmark" and a "Label" showing `label`.
    static Toggle* CreateToggle(Transform* parent, const std::string& name = "Toggle", const std::string& label = "Toggle");
    /// A 160×30 dropdown with a "Label" caption and `options`.
    static Dropdown* CreateDropdown(Transform* parent, const std::string& name = "Dropdown",
                                    const std::vector<std::string>& options = {});
    /// A 200×200 scroll view: "Viewport" (clipping) holding "Content" (anchored top, stretched
    /// in width, 300 high).
    static ScrollRect* CreateScrollView(Transform* parent, const std::string& name = "Scroll View");
};

}  // namespace engine
