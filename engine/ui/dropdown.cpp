/*
 * Shows the chosen option in a caption and builds a temporary pop-up of ordinary UI objects to
 * pick another. Show creates the blocker, the list and its items; their button callbacks lead back
 * to SetValue and Hide, and Hide destroys the objects again. Changes of the value through
 * SetValue, SetValueWithoutNotify or OnMove meet in Set, which clamps, stores, refreshes the
 * caption and then notifies. The options are read when the list is built, so later edits do not
 * alter an open list.
 */
#include "engine/ui/dropdown.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"

namespace engine {

namespace {

// The list and its blocker sort above the screens they open over.
constexpr int kBlockerOrder = 29999;
// One above the blocker, so the items win the raycast over it and the blocker receives only clicks
// beside the list.
constexpr int kListOrder = 30000;

RectTransform* AddRect(GameObject& object) {
    RectTransform* rt = object.GetComponent<RectTransform>();
    return rt != nullptr ? rt : object.AddComponent<RectTransform>();
}

// With overrideSorting the walk of the enclosing canvas leaves this object out, and it is placed
// by its own sortingOrder.
void MakeSortRoot(GameObject& object, int order) {
    Canvas* canvas = object.AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
}

}  // namespace

void Dropdown::SetValue(int index) { Set(index, true); }

void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::Set(int index, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0. The lower bound of 0 keeps the clamp range
    // valid when there are no options.
    const int last = std::max(static_cast<int>(options.size()) - 1, 0);
    const int next = std::clamp(index, 0, last);
    if (next == value_) {
        // The caption is refreshed even without a change, because the text of the same option may
        // have been edited.
        RefreshShownValue();
        return;
    }
    // Stored and shown before the event, so listeners already read the new value.
    value_ = next;
    RefreshShownValue();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

void Dropdown::ClearOptions() {
    options.clear();
    // Set directly, so clearing does not raise onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
        options.push_back(OptionData{t, nullptr});
    }
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The options are public and may have shrunk below the stored index; the caption is then
    // blanked instead of reading past the end.
    const bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
    if (Text* caption = captionText.Get()) {
        caption->text = has ? options[static_cast<std::size_t>(value_)].text : std::string();
    }
    if (Image* image = captionImage.Get()) {
        image->sprite = has ? options[static_cast<std::size_t>(value_)].image : nullptr;
        image->SetEnabled(image->sprite != nullptr);
    }
}

bool Dropdown::IsExpanded() const { return list_.Get() != nullptr; }

GameObject* Dropdown::listObject() const { return list_.Get(); }

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || options.empty()) {
        return;
    }
    Canvas* root = GetComponentInParent<Canvas>();
    // The blocker hangs under the root canvas so that stretching covers that whole canvas, not
    // just the dropdown. Without an enclosing canvas the list opens with no blocker.
    if (root != nullptr) {
        root = root->rootCanvas();
        // A full-screen transparent blocker: a click beside the list only closes it.
        GameObject* blocker = GameObject::Create("Blocker", root->transform());
        AddRect(*blocker)->Stretch();
        MakeSortRoot(*blocker, kBlockerOrder);
        blocker->AddComponent<Image>()->color = Color::clear;
        // The callback holds a Ref rather than `this`, because the blocker lives outside the
        // dropdown's own subtree.
        Ref<Dropdown> self(this);
        blocker->AddComponent<Button>()->onClick.Subscribe([self] {
            if (Dropdown* d = self.Get()) {
                d->Hide();
            }
        });
        blocker_ = blocker;
    }
    GameObject* list = GameObject::Create("Dropdown List", transform());
    RectTransform* listRect = AddRect(*list);
    // Anchored along the dropdown's bottom edge with the pivot at the list's top, so it hangs
    // below; the zero width in sizeDelta keeps it as wide as the dropdown.
    listRect->anchorMin = Vector2::zero;
    listRect->anchorMax = Vector2{1.0f, 0.0f};
    listRect->pivot = Vector2{0.5f, 1.0f};
    // With the default sizes, 3 options need 120 and fit, while 8 need 320 and are cut to 200. The
    // inner max leaves room for at least one item.
    const float fullHeight = itemHeight * static_cast<float>(options.size());
    const float shownHeight = std::min(fullHeight, std::max(maxListHeight, itemHeight));
    listRect->sizeDelta = Vector2{0.0f, shownHeight};
    MakeSortRoot(*list, kListOrder);
    list->AddComponent<Image>()->color = Color::white;
    GameObject& content = shownHeight < fullHeight ? BuildScrollingContent(*list, fullHeight) : *list;
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        BuildItem(content, i);
    }
    if (ScrollRect* scroll = list->GetComponent<ScrollRect>()) {
        // The chosen item at the top of the window where the list allows it.
        const float range = fullHeight - shownHeight;
        scroll->SetVerticalNormalizedPosition(1.0f - itemHeight * static_cast<float>(value_) / range);
    }
    list_ = list;
}

GameObject& Dropdown::BuildScrollingContent(GameObject& list, float height) {
    list.AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", list.transform());
    RectTransform* rt = AddRect(*content);
    // Anchored and pivoted at the top edge, so the extra height extends downwards, out of the
    // masked window.
    rt->anchorMin = Vector2{0.0f, 1.0f};
    rt->anchorMax = Vector2::one;
    rt->pivot = Vector2{0.5f, 1.0f};
    rt->sizeDelta = Vector2{0.0f, height};
    ScrollRect* scroll = list.AddComponent<ScrollRect>();
    scroll->content = rt;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->scrollSensitivity = itemHeight;
    return *content;
}

void Dropdown::BuildItem(GameObject& content, int index) {
    const OptionData& option = options[static_cast<std::size_t>(index)];
    GameObject* item = GameObject::Create("Item " + std::to_string(index) + ": " + option.text, content.transform());
    RectTransform* rt = AddRect(*item);
    rt->anchorMin = Vector2{0.0f, 1.0f};
    rt->anchorMax = Vector2::one;
    rt->pivot = Vector2{0.5f, 1.0f};
    // Items stack down from the top: at the default height, item 2 sits at -80.
    rt->anchoredPosition = Vector2{0.0f, -itemHeight * static_cast<float>(index)};
    rt->sizeDelta = Vector2{0.0f, itemHeight};
    Image* background = item->AddComponent<Image>();
    background->color = index == value_ ? Color(0.85f, 0.9f, 1.0f) : Color::white;
    Button* button = item->AddComponent<Button>();
    Ref<Dropdown> self(this);
    // The index is copied into the callback. Hide destroys the list this button belongs to, so it
    // comes last.
    button->onClick.Subscribe([self, index] {
        if (Dropdown* d = self.Get()) {
            d->SetValue(index);
            d->Hide();
        }
    });
    GameObject* label = GameObject::Create("Item Label", item->transform());
    AddRect(*label)->Stretch(10.0f, 0.0f, 10.0f, 0.0f);
    Text* text = label->AddComponent<Text>();
    text->text = option.text;
    text->fontSize = 16;
    text->alignment = TextAnchor::MiddleLeft;
    text->color = Color(0.2f, 0.2f, 0.2f);
    // Raycasts pass over the label and hit the item's background.
    text->raycastTarget = false;
}

void Dropdown::Hide() {
    for (Ref<GameObject>* part : {&list_, &blocker_}) {
        if (GameObject* object = part->Get()) {
            // Deactivated first so that the walk skips it at once, whenever Destroy takes effect.
            object->SetActive(false);
            Destroy(object);
        }
        part->Reset();
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The blocker is not a child of the dropdown, so it would stay behind and keep catching clicks
    // if it were not removed here.
    Hide();
}

void Dropdown::Start() { RefreshShownValue(); }

bool Dropdown::OnMove(MoveDirection direction) {
    if (IsExpanded() || !IsInteractable() || options.empty()) {
        return false;
    }
    if (direction == MoveDirection::Left || direction == MoveDirection::Right) {
        // Set clamps at both ends: Left on the first option changes nothing and raises no event,
        // yet the move still counts as handled.
        SetValue(value_ + (direction == MoveDirection::Right ? 1 : -1));
        return true;
    }
    return false;
}

}  // namespace engine
