/*
 * Builds ready-made UI objects in code by creating game objects, adding components, setting
 * anchors and colours and returning the main component. CreateRect is the common base for
 * everything placed under a parent, and the two local helpers add labels and images that stretch
 * with theirs. Composite controls create the parts they refer to first and then wire them into the
 * control component through fields such as targetGraphic, fillRect or content.
 */
#include "engine/ui/ui_factory.hpp"

#include "engine/core/creation_scope.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_data.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace engine {

namespace {

// Given to the canvas and to each object CreateRect makes; the event system object keeps its
// default layer.
constexpr int kUiLayer = 5;
const Color kLabelColor{0.2f, 0.2f, 0.2f, 1.0f};

// Fills the parent except for the side insets. Pointer hits are switched off, so presses go to the
// control's own graphic; CreateToggle turns them back on.
Text* AddLabel(Transform* parent, const std::string& name, const std::string& label, TextAnchor alignment,
               float leftInset, float rightInset) {
    RectTransform* rt = UiFactory::CreateRect(parent, name);
    rt->Stretch(leftInset, 0.0f, rightInset, 0.0f);
    Text* text = rt->gameObject()->AddComponent<Text>();
    text->text = label;
    text->fontSize = 14;
    text->alignment = alignment;
    text->color = kLabelColor;
    text->raycastTarget = false;
    return text;
}

Image* AddStretchedImage(Transform* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                         Color color) {
    RectTransform* rt = UiFactory::CreateRect(parent, name);
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    // With no extra size the rectangle matches its anchors exactly, replacing the size CreateRect
    // gave it.
    rt->sizeDelta = Vector2::zero;
    Image* image = rt->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}

}  // namespace

Canvas* UiFactory::CreateCanvas(const std::string& name, int sortingOrder) {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(kUiLayer);
    object->AddComponent<RectTransform>();
    Canvas* canvas = object->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

// Reuses an event system where one serves. A target scene's roots are searched first; if none has
// one and a creation scope is active, a new one is made without looking further. Otherwise one
// returned by FindObjectOfType is used before creating another. The first search checks the root
// objects alone, so an event system must sit on a root to be found there.
EventSystem* UiFactory::CreateEventSystem() {
    SceneData* target = nullptr;
    bool dormant = false;
    CreationScope::Current(target, dormant);
    // A scene built in the background while another is shown gets one of its own: the shown
    // scene's event system goes when that scene is unloaded.
    if (target != nullptr) {
        for (Transform* root : target->roots) {
            if (EventSystem* own = root->GetComponent<EventSystem>()) {
                return own;
            }
        }
        if (CreationScope::Active()) {
            return GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        }
    }
    if (EventSystem* existing = GameObject::FindObjectOfType<EventSystem>()) {
        return existing;
    }
    return GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

RectTransform* UiFactory::CreateRect(Transform* parent, const std::string& name, float width, float height) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLayer(kUiLayer);
    RectTransform* rt = object->AddComponent<RectTransform>();
    rt->sizeDelta = Vector2{width, height};
    return rt;
}

Image* UiFactory::CreateImage(Transform* parent, const std::string& name, Color color) {
    Image* image = CreateRect(parent, name)->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* UiFactory::CreateText(Transform* parent, const std::string& name, const std::string& text, int fontSize) {
    Text* label = CreateRect(parent, name, 160.0f, 30.0f)->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = kLabelColor;
    return label;
}

Image* UiFactory::CreatePanel(Transform* parent, const std::string& name) {
    RectTransform* rt = CreateRect(parent, name);
    rt->Stretch();
    Image* image = rt->gameObject()->AddComponent<Image>();
    image->color = Color(1.0f, 1.0f, 1.0f, 0.4f);
    return image;
}

Button* UiFactory::CreateButton(Transform* parent, const std::string& name, const std::string& label) {
    RectTransform* rt = CreateRect(parent, name, 160.0f, 30.0f);
    Image* background = rt->gameObject()->AddComponent<Image>();
    Button* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = background;
    AddLabel(rt->transform(), "Text", label, TextAnchor::MiddleCenter, 0.0f, 0.0f);
    return button;
}

Slider* UiFactory::CreateSlider(Transform* parent, const std::string& name) {
    RectTransform* rt = CreateRect(parent, name, 160.0f, 20.0f);
    AddStretchedImage(rt->transform(), "Background", {0.0f, 0.25f}, {1.0f, 0.75f}, Color(0.8f, 0.8f, 0.8f));
    // Slider takes the parent of a part as its track, so fill and handle each get an area to be
    // anchored within. This one covers the middle half of the height: 10 of 20 units.
    RectTransform* fillArea = CreateRect(rt->transform(), "Fill Area");
    fillArea->anchorMin = {0.0f, 0.25f};
    fillArea->anchorMax = {1.0f, 0.75f};
    fillArea->sizeDelta = Vector2::zero;
    Image* fill = AddStretchedImage(fillArea->transform(), "Fill", Vector2::zero, Vector2::one, Color(0.3f, 0.6f, 1.0f));
    RectTransform* handleArea = CreateRect(rt->transform(), "Handle Slide Area");
    handleArea->Stretch();
    Image* handle = AddStretchedImage(handleArea->transform(), "Handle", Vector2::zero, Vector2::one, Color::white);
    // The slider sets both x anchors of the handle to the same point, so its width comes only from
    // sizeDelta: 20 wide, full height.
    handle->rectTransform()->sizeDelta = Vector2{20.0f, 0.0f};
    Slider* slider = rt->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill->rectTransform();
    slider->handleRect = handle->rectTransform();
    slider->targetGraphic = handle;
    // Comes after the rects are assigned, because the call also places them. The value is already
    // 0 and equals minValue, yet Set still refreshes the visuals, so the fill starts at zero
    // width.
    slider->SetValueWithoutNotify(slider->minValue);
    return slider;
}

Toggle* UiFactory::CreateToggle(Transform* parent, const std::string& name, const std::string& label) {
    RectTransform* rt = CreateRect(parent, name, 160.0f, 20.0f);
    RectTransform* box = CreateRect(rt->transform(), "Background", 20.0f, 20.0f);
    box->Anchor({0.0f, 0.5f}, {0.0f, 0.5f});
    Image* background = box->gameObject()->AddComponent<Image>();
    Image* check = AddStretchedImage(box->transform(), "Checkmark", Vector2::zero, Vector2::one, kLabelColor);
    // A 4 unit inset on each side of the 20 unit box leaves a 12 by 12 mark.
    check->rectTransform()->Stretch(4.0f, 4.0f, 4.0f, 4.0f);
    check->raycastTarget = false;
    // The label is part of the hit area: a click on it flips the toggle.
    AddLabel(rt->transform(), "Label", label, TextAnchor::MiddleLeft, 24.0f, 0.0f)->raycastTarget = true;
    Toggle* toggle = rt->gameObject()->AddComponent<Toggle>();
    toggle->targetGraphic = background;
    toggle->graphic = check;
    return toggle;
}

Dropdown* UiFactory::CreateDropdown(Transform* parent, const std::string& name, const std::vector<std::string>& options) {
    RectTransform* rt = CreateRect(parent, name, 160.0f, 30.0f);
    Image* background = rt->gameObject()->AddComponent<Image>();
    // Starts empty; the insets leave 125 of the 160 units for the caption.
    Text* caption = AddLabel(rt->transform(), "Label", {}, TextAnchor::MiddleLeft, 10.0f, 25.0f);
    Dropdown* dropdown = rt->gameObject()->AddComponent<Dropdown>();
    dropdown->targetGraphic = background;
    dropdown->captionText = caption;
    // Options go in after captionText is set, so the dropdown already has its caption by then.
    dropdown->AddOptions(options);
    return dropdown;
}

ScrollRect* UiFactory::CreateScrollView(Transform* parent, const std::string& name) {
    RectTransform* rt = CreateRect(parent, name, 200.0f, 200.0f);
    rt->gameObject()->AddComponent<Image>()->color = Color(1.0f, 1.0f, 1.0f, 0.4f);
    RectTransform* view = CreateRect(rt->transform(), "Viewport");
    view->Stretch();
    view->gameObject()->AddComponent<RectMask2D>();
    // Invisible but hit, so drags between items still scroll.
    view->gameObject()->AddComponent<Image>()->color = Color::clear;
    RectTransform* content = CreateRect(view->transform(), "Content");
    // Anchored along the viewport's top edge with the pivot at the top left, so a taller content
    // grows downwards and its width follows the viewport.
    content->anchorMin = {0.0f, 1.0f};
    content->anchorMax = Vector2::one;
    content->pivot = {0.0f, 1.0f};
    // 300 high in a 200 high viewport leaves 100 units to scroll.
    content->sizeDelta = Vector2{0.0f, 300.0f};
    ScrollRect* scroll = rt->gameObject()->AddComponent<ScrollRect>();
    scroll->viewport = view;
    scroll->content = content;
    return scroll;
}

}  // namespace engine
