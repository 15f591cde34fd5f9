#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/game_object.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class Transform;

/// What a template factory is building.
struct InstantiateContext {
    /// The path the factory is registered under.
    std::string_view path;
    /// True while building the template itself (Resources::Load); false for a copy (Instantiate).
    bool buildingTemplate = false;
    /// Which form of the template to build: 0 is the template's own form; other values mean
    /// what the registrant defines (a car's role). A copy of a copy is built in the same form.
    int variant = 0;
};

/// Builds one object hierarchy with GameObject::Create / AddComponent and returns its root.
/// It must be deterministic: every copy is made by running it again.
using TemplateFactory = std::function<GameObject*(const InstantiateContext& context)>;

/// A registered factory and its path; every object it built points back to it.
struct TemplateSource {
    /// Resource path ("Game/Cars/Police").
    std::string path;
    /// The factory.
    TemplateFactory factory;
};

/// Resource templates by path: factories that content registers ("Core/AppManager",
/// "Game/Cars/<name>", ...) and the template objects built from them on first Load.
///
/// A template lives in no scene (`IsTemplate()`), is never awake and never updated; game code
/// reads its components or copies it with Instantiate. There is no general deep copy: a copy
/// is made by running the factory again, so only objects a factory built (templates and their
/// copies) can be instantiated.
class Resources {
public:
    /// Registers (or replaces, dropping the old template) the factory of `path`.
    static void Register(std::string path, TemplateFactory factory);
    /// True when a factory is registered under `path`.
    [[nodiscard]] static bool IsRegistered(std::string_view path);
    /// The template of `path`, built by its factory on first use and the same object after;
    /// nullptr (logged at debug level) when nothing is registered there or the factory fails.
    static GameObject* Load(std::string_view path);
    /// The first T on the template's root, or nullptr.
    template <class T>
    static T* Load(std::string_view path);
    /// Destroys every built template (factories stay registered; Load builds them again).
    static void UnloadTemplates();
    /// Forgets every factory and destroys every template (tests).
    static void Reset();

    /// Engine-internal (Instantiate): a fresh copy of `original` placed as asked, awake unless
    /// made inside a dormant build, in the form `variant` (empty: the form `original` was built
    /// in); nullptr with an error when `original` is not factory-made.
    static GameObject* Copy(const GameObject* original, Transform* parent, bool worldSpace, const Vector3* position,
                            const Quaternion* rotation, std::optional<int> variant = std::nullopt);
};

template <class T>
T* Resources::Load(std::string_view path) {
    GameObject* root = Load(path);
    return root != nullptr ? root->GetComponent<T>() : nullptr;
}

}  // namespace engine
