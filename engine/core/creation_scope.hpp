#pragma once

namespace engine {

struct SceneData;

/// Where `GameObject::Create` puts new objects, while a factory or scene builder runs.
///
/// Scopes nest (a factory instantiating another template). Inside a scope new objects go into
/// the scope's scene (none for a template) and, when the scope is dormant, stay asleep until
/// whoever opened it wakes them. Outside any scope they go into the active scene, awake.
/// Engine-internal.
class CreationScope {
public:
    /// Opens a scope targeting `scene` (nullptr: no scene, i.e. building a template).
    CreationScope(SceneData* scene, bool dormant);
    ~CreationScope();
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;

    /// The scene and dormancy a new object gets now. Outside scopes this is the active scene
    /// (an empty "Untitled" scene is made when there is none).
    static void Current(SceneData*& scene, bool& dormant);
    /// True while some scope is open.
    [[nodiscard]] static bool Active() noexcept;
    /// True when the innermost open scope is dormant.
    [[nodiscard]] static bool Dormant() noexcept;

private:
    SceneData* scene_;
    bool dormant_;
    const CreationScope* outer_;
};

}  // namespace engine
