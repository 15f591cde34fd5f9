/*
 * Wraps common operations on objects, components and transforms. The component overloads forward
 * to the component's object, the negated layer tests to `InMask`, and the named-layer test to the
 * mask version, so each rule is decided in one place. Only the name cleaning and the activation
 * change an object; the rest are queries or conversions.
 */
#include "game/util/game_object_helper.hpp"

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

#include <string>

namespace game {

namespace {

constexpr std::string_view kCloneMarker = "(Clone)";
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

}  // namespace

void GameObjectHelper::RemoveCloneInName(engine::Component& component) {
    engine::GameObject* object = component.gameObject();
    std::string name = object->name;
    // The search resumes at the same index because erasing pulls the following text down to it. In
    // "Car(Clone)(Clone)" both markers are found at index 3.
    for (auto at = name.find(kCloneMarker); at != std::string::npos; at = name.find(kCloneMarker, at)) {
        name.erase(at, kCloneMarker.size());
    }
    const auto first = name.find_first_not_of(kWhiteSpace);
    // Nothing but white space is left, or nothing at all. Calling `substr` with `npos` as its
    // start would throw, so this case is handled apart.
    if (first == std::string::npos) {
        name.clear();
    } else {
        // From " Car (Clone)" the erase leaves " Car "; the first and last kept indices are 1 and
        // 3, so the length is 3 - 1 + 1 = 3, giving "Car".
        name = name.substr(first, name.find_last_not_of(kWhiteSpace) - first + 1);
    }
    object->SetName(std::move(name));
}

void GameObjectHelper::RemoveCloneInName(engine::Component* component) {
    if (component != nullptr) {
        RemoveCloneInName(*component);
    }
}

void GameObjectHelper::Activate(engine::GameObject& object, bool value) {
    // The object's own switch is compared, so one that is on under an inactive parent counts as
    // already active and is not touched.
    if (object.activeSelf() != value) {
        object.SetActive(value);
    }
}

void GameObjectHelper::Activate(engine::Component& component, bool value) {
    Activate(*component.gameObject(), value);
}

bool GameObjectHelper::InMask(const engine::GameObject& object,
                              std::initializer_list<std::string_view> layerNames) {
    // The names are turned into a mask on each call; a caller testing often can build the mask
    // once and use the other overload.
    return InMask(object, engine::LayerMask::GetMask(layerNames));
}

bool GameObjectHelper::InMask(const engine::GameObject& object, engine::LayerMask mask) {
    return mask.Contains(object.layer());
}

bool GameObjectHelper::NotInMask(const engine::GameObject& object,
                                 std::initializer_list<std::string_view> layerNames) {
    // Since unknown names are skipped, a list holding only unknown names matches no layer and this
    // returns true.
    return !InMask(object, layerNames);
}

bool GameObjectHelper::NotInMask(const engine::GameObject& object, engine::LayerMask mask) {
    return !InMask(object, mask);
}

bool GameObjectHelper::IsPrefab(const engine::GameObject& object) {
    return object.IsTemplate();
}

bool GameObjectHelper::IsPrefab(const engine::Component& component) {
    return IsPrefab(*component.gameObject());
}

engine::Vector3 GameObjectHelper::ToWorldPosition(const engine::Transform& transform,
                                                  engine::Vector3 localPosition) {
    // Points and directions are not interchangeable: a point is also shifted by the transform's
    // position, so a direction passed here would come back displaced.
    return transform.TransformPoint(localPosition);
}

engine::Vector3 GameObjectHelper::ToLocalPosition(const engine::Transform& transform,
                                                  engine::Vector3 worldPosition) {
    return transform.InverseTransformPoint(worldPosition);
}

engine::Vector3 GameObjectHelper::ToWorldDirection(const engine::Transform& transform,
                                                   engine::Vector3 localDirection) {
    return transform.TransformDirection(localDirection);
}

engine::Vector3 GameObjectHelper::ToLocalDirection(const engine::Transform& transform,
                                                   engine::Vector3 worldDirection) {
    // Undoes `ToWorldDirection`, so a direction converted there and back returns unchanged up to
    // rounding.
    return transform.InverseTransformDirection(worldDirection);
}

}  // namespace game
