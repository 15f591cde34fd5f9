// The keyboard and gamepad side of EventSystem: focus moves, submit and cancel.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/gamepad_axis.hpp"
#include "engine/input/gamepad_button.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {
namespace {

struct MoveBinding {
    KeyCode key;
    GamepadButton pad;
    MoveDirection direction;
};

// Checked in this order on each call, so two directions pressed in the same frame both run, the
// second from where the first left the focus.
constexpr std::array<MoveBinding, 4> kMoves{{
    {KeyCode::LeftArrow, GamepadButton::DpadLeft, MoveDirection::Left},
    {KeyCode::RightArrow, GamepadButton::DpadRight, MoveDirection::Right},
    {KeyCode::UpArrow, GamepadButton::DpadUp, MoveDirection::Up},
    {KeyCode::DownArrow, GamepadButton::DpadDown, MoveDirection::Down},
}};

// The left stick moves the focus once per push: past kStickPush from rest, again only after it
// came back under kStickRest.
constexpr float kStickPush = 0.6f;
// The gap between the two thresholds stops jitter from repeating a move: a stick going 0.7, 0.4,
// 0.65 moves the focus once, because 0.4 is not yet rest.
constexpr float kStickRest = 0.3f;

Rect ScreenRectOf(const Selectable& selectable) {
    const auto* rect = selectable.GetComponent<RectTransform>();
    return rect != nullptr ? rect->ScreenRect() : Rect{};
}

}  // namespace

GameObject* EventSystem::currentSelectedGameObject() const {
    Selectable* selected = selected_.Get();
    return selected != nullptr ? selected->gameObject() : nullptr;
}

// The old control is told while selected_ still holds it, the new one once selected_ already names
// it. Passing the control that has the focus returns early, so SetSelected is not repeated.
void EventSystem::SetSelectedGameObject(GameObject* object) {
    Selectable* next = object != nullptr ? object->GetComponent<Selectable>() : nullptr;
    Selectable* previous = selected_.Get();
    if (previous == next) {
        return;
    }
    if (previous != nullptr) {
        previous->SetSelected(false);
    }
    selected_ = next;
    if (next != nullptr) {
        next->SetSelected(true);
    }
}

void EventSystem::PushFocusScope(GameObject* root, GameObject* first) {
    // Tested before the erase below: reopening the sole scope empties the list for a moment, and a
    // test after that would save the scope's own root and flag as the values to restore.
    if (scopes_.empty()) {
        navigationBeforeScopes_ = sendNavigationEvents;
        rootBeforeScopes_ = navigationRoot;
    }
    std::erase_if(scopes_, [root](const Scope& s) { return s.root == root; });
    // selected_ has to be stored before SetSelectedGameObject replaces it; it is the focus the
    // scope below gets back.
    scopes_.push_back({root, selected_});
    navigationRoot = root;
    sendNavigationEvents = true;
    SetSelectedGameObject(first);
}

void EventSystem::PopFocusScope(GameObject* root) {
    const auto it = std::find_if(scopes_.begin(), scopes_.end(), [root](const Scope& s) { return s.root == root; });
    if (it == scopes_.end()) {
        return;
    }
    const bool top = it + 1 == scopes_.end();
    const Ref<Selectable> below = it->below;
    // With A, B and C stacked, closing B hands C the control remembered from A, while the root and
    // the current focus stay with C.
    if (!top) {
        // The scope above took its focus from inside this one: it goes back below this one.
        (it + 1)->below = below;
        scopes_.erase(it);
        return;
    }
    scopes_.erase(it);
    if (scopes_.empty()) {
        sendNavigationEvents = navigationBeforeScopes_;
        navigationRoot = rootBeforeScopes_;
        // The remembered control is not used here: after the last scope the focus is left empty,
        // and the next move starts again from FocusNavigation::First.
        SetSelectedGameObject(nullptr);
        return;
    }
    navigationRoot = scopes_.back().root;
    Selectable* previous = below.Get();
    SetSelectedGameObject(previous != nullptr ? previous->gameObject() : nullptr);
}

bool EventSystem::Focusable(const Selectable& selectable) const {
    if (!selectable.navigable || !selectable.isActiveAndEnabled() || !selectable.IsInteractable()) {
        return false;
    }
    // An unset root lifts the restriction; the root object's own control counts as inside it.
    if (const GameObject* root = navigationRoot.Get();
        root != nullptr && !selectable.transform()->IsChildOf(root->transform()) &&
        selectable.gameObject() != root) {
        return false;
    }
    const Rect r = ScreenRectOf(selectable);
    return r.width > 0.0f && r.height > 0.0f;
}

std::vector<Selectable*> EventSystem::FocusCandidates() const {
    std::vector<Selectable*> candidates;
    for (Selectable* s : GameObject::FindObjectsOfType<Selectable>()) {
        if (Focusable(*s)) {
            candidates.push_back(s);
        }
    }
    return candidates;
}

void EventSystem::ProcessNavigation() {
    for (const MoveBinding& move : kMoves) {
        const bool horizontal = move.direction == MoveDirection::Left || move.direction == MoveDirection::Right;
        if (horizontal && !horizontalNavigation) {
            continue;
        }
        if (Input::GetKeyDown(move.key) || Input::GetGamepadButtonDown(move.pad)) {
            Move(move.direction);
        }
    }
    const float x = Input::GetGamepadAxis(GamepadAxis::LeftX);
    const float y = Input::GetGamepadAxis(GamepadAxis::LeftY);
    // Both axes must be near rest to re-arm, so rolling a held stick from right to up does not
    // move the focus again.
    if (std::abs(x) < kStickRest && std::abs(y) < kStickRest) {
        stickPushed_ = false;
    } else if (!stickPushed_ && std::max(std::abs(x), std::abs(y)) > kStickPush) {
        // Set before the horizontal check, so a sideways push is used up even when
        // horizontalNavigation is off.
        stickPushed_ = true;
        if (std::abs(x) >= std::abs(y)) {
            if (horizontalNavigation) {
                Move(x > 0.0f ? MoveDirection::Right : MoveDirection::Left);
            }
        } else {
            Move(y > 0.0f ? MoveDirection::Up : MoveDirection::Down);
        }
    }
    // Runs after the moves, so a submit in the same frame acts on the newly focused control. A
    // control can keep the focus after it stops being focusable, hence the second check.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
        Input::GetGamepadButtonDown(GamepadButton::A)) {
        Selectable* selected = selected_.Get();
        if (selected != nullptr && Focusable(*selected)) {
            selected->OnSubmit();
        }
    }
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::B)) {
        Cancel();
    }
}

void EventSystem::Move(MoveDirection direction) {
    std::vector<Selectable*> candidates = FocusCandidates();
    Selectable* selected = selected_.Get();
    // Without a usable focus the press just picks a starting control and is spent. An empty list
    // gives -1, which clears a focus that is no longer focusable.
    if (selected == nullptr || !Focusable(*selected)) {
        std::vector<Rect> rects;
        for (const Selectable* s : candidates) {
            rects.push_back(ScreenRectOf(*s));
        }
        const int first = FocusNavigation::First(rects);
        SetSelectedGameObject(first >= 0 ? candidates[static_cast<std::size_t>(first)]->gameObject() : nullptr);
        return;
    }
    // A true result means the control used the move itself, as a slider does along its axis, so
    // the focus stays.
    if (selected->OnMove(direction)) {
        return;
    }
    // Removed before the rects are built, so that an index from Next means the same control in
    // both lists.
    std::erase(candidates, selected);
    std::vector<Rect> rects;
    for (const Selectable* s : candidates) {
        rects.push_back(ScreenRectOf(*s));
    }
    const int next = FocusNavigation::Next(ScreenRectOf(*selected), rects, direction, wrapNavigation);
    if (next >= 0) {
        SetSelectedGameObject(candidates[static_cast<std::size_t>(next)]->gameObject());
    }
}

void EventSystem::Cancel() {
    GameObject* start = currentSelectedGameObject();
    if (start == nullptr) {
        start = navigationRoot.Get();
    }
    for (Transform* t = start != nullptr ? start->transform() : nullptr; t != nullptr; t = t->parent()) {
        GameObject* object = t->gameObject();
        for (std::size_t i = 0; i < object->componentCount(); ++i) {
            auto* handler = dynamic_cast<ICancelHandler*>(object->GetComponentAt(i));
            auto* behaviour = dynamic_cast<Behaviour*>(object->GetComponentAt(i));
            // A disabled behaviour is passed over and the search goes on; a handler that is not a
            // Behaviour has no enabled state to check. The first match ends the walk, so one press
            // reaches one handler.
            if (handler != nullptr && (behaviour == nullptr || behaviour->isActiveAndEnabled())) {
                handler->OnCancel();
                return;
            }
        }
    }
}

}  // namespace engine
