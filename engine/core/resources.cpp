/*
 * Maps paths to template factories, builds each template on first load and caches it by weak
 * handle. Copying does not clone an object's current state: it runs the factory that built the
 * original again, then carries over the root's name, active switch and transform. Each built root
 * holds a shared reference to its source, which is what makes it copyable and keeps the factory
 * alive after it is replaced or cleared here.
 */
#include "engine/core/resources.hpp"

#include <exception>
#include <map>
#include <memory>

#include "engine/core/creation_scope.hpp"
#include "engine/core/destroy_queue.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {

struct State {
    std::map<std::string, std::shared_ptr<const TemplateSource>, std::less<>> factories;
    std::map<std::string, Ref<GameObject>, std::less<>> templates;
};

State& Get() {
    static State state;
    return state;
}

// The entry leaves the map before the template is destroyed, so code run by the destruction no
// longer finds it. `path` may view the key of that very entry, as it does when unloading all
// templates, so it must not be read after the erase.
void DropTemplate(std::string_view path) {
    auto& templates = Get().templates;
    const auto it = templates.find(path);
    if (it == templates.end()) {
        return;
    }
    const Ref<GameObject> built = it->second;
    templates.erase(it);
    DestroyQueue::DestroyNow(built.Get());
}

// Runs the factory inside a dormant scope aimed at `scene` (nullptr: a template).
GameObject* Build(const std::shared_ptr<const TemplateSource>& source, SceneData* scene, bool buildingTemplate,
                  int variant) {
    GameObject* root = nullptr;
    {
        const CreationScope scope(scene, true);
        try {
            root = source->factory(InstantiateContext{source->path, buildingTemplate, variant});
        } catch (const std::exception& e) {
            LogError("template factory '{}' threw: {}", source->path, e.what());
            return nullptr;
        } catch (...) {
            LogError("template factory '{}' threw an unknown exception", source->path);
            return nullptr;
        }
    }
    if (root == nullptr) {
        LogError("template factory '{}' built nothing", source->path);
    }
    return root;
}

}  // namespace

void Resources::Register(std::string path, TemplateFactory factory) {
    State& state = Get();
    if (state.factories.contains(path)) {
        LogInfo("Resources::Register: replacing the factory of '{}'", path);
        // Drops the template built by the old factory, so the next Load builds one from the new
        // factory. Objects already copied keep their old source.
        DropTemplate(path);
    }
    auto source = std::make_shared<const TemplateSource>(TemplateSource{path, std::move(factory)});
    state.factories.insert_or_assign(std::move(path), std::move(source));
}

bool Resources::IsRegistered(std::string_view path) { return Get().factories.contains(path); }

GameObject* Resources::Load(std::string_view path) {
    State& state = Get();
    if (const auto built = state.templates.find(path); built != state.templates.end()) {
        if (GameObject* object = built->second.Get()) {
            return object;
        }
        // The handle reads empty when the template was destroyed by other means; the stale entry
        // goes and the template is built again.
        state.templates.erase(built);
    }
    const auto entry = state.factories.find(path);
    if (entry == state.factories.end()) {
        LogDebug("Resources::Load: nothing is registered at '{}'", path);
        return nullptr;
    }
    GameObject* root = Build(entry->second, nullptr, true, 0);
    if (root == nullptr) {
        return nullptr;
    }
    root->source_ = entry->second;
    state.templates.insert_or_assign(std::string(path), Ref<GameObject>(root));
    return root;
}

void Resources::UnloadTemplates() {
    auto& templates = Get().templates;
    while (!templates.empty()) {
        // Starts from the beginning each round instead of holding an iterator, which the erase
        // inside would invalidate.
        DropTemplate(templates.begin()->first);
    }
}

void Resources::Reset() {
    UnloadTemplates();
    Get().factories.clear();
}

GameObject* Resources::Copy(const GameObject* original, Transform* parent, bool worldSpace, const Vector3* position,
                            const Quaternion* rotation, std::optional<int> variant) {
    if (original == nullptr) {
        LogError("Instantiate: nothing to copy");
        return nullptr;
    }
    if (!original->source_) {
        LogError("Instantiate: '{}' was not built by a template factory and cannot be copied", original->name);
        return nullptr;
    }
    SceneData* scene = nullptr;
    bool insideDormantBuild = false;
    CreationScope::Current(scene, insideDormantBuild);
    // A parent decides the scene, overriding the one taken from the current creation scope.
    if (parent != nullptr) {
        scene = parent->gameObject()->scene_;
    }
    // Without an explicit variant the copy takes the original's: an original of variant 2 gives 2,
    // while an explicit 0 stays 0 because only absence triggers the fallback.
    const int form = variant.value_or(original->templateVariant_);
    GameObject* copy = Build(original->source_, scene, false, form);
    if (copy == nullptr) {
        return nullptr;
    }
    copy->source_ = original->source_;
    copy->templateVariant_ = form;
    // Copies of copies add up: "Car" becomes "Car(Clone)", then "Car(Clone)(Clone)".
    copy->name = original->name + "(Clone)";
    copy->activeSelf_ = original->activeSelf_;
    const Transform* from = original->transform();
    Transform* to = copy->transform();
    to->SetLocalScale(from->LocalScale());
    // An explicit pose needs both pointers and is applied after parenting, as a world pose.
    // Otherwise the original's world pose is set before attaching with the flag true, or its local
    // values are set after attaching, so they count relative to the new parent.
    if (position != nullptr && rotation != nullptr) {
        to->SetParent(parent, false);
        to->SetPositionAndRotation(*position, *rotation);
    } else if (worldSpace && parent != nullptr) {
        to->SetPositionAndRotation(from->Position(), from->Rotation());
        to->SetParent(parent, true);
    } else {
        to->SetParent(parent, false);
        to->SetLocalPosition(from->LocalPosition());
        to->SetLocalRotation(from->LocalRotation());
    }
    // Comes last, so that Awake and OnEnable see the final name, parent and pose. Inside an
    // enclosing dormant build the copy stays dormant, since waking it here would run callbacks
    // before that build is finished.
    if (!insideDormantBuild) {
        Lifecycle::Wake(*copy);
    }
    return copy;
}

}  // namespace engine
