#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/async_operation.hpp"
#include "engine/core/event.hpp"
#include "engine/core/scene.hpp"

namespace engine {

class GameObject;
struct SceneData;

/// One build step of a scene: creates objects into `scene` (GameObject::Create and
/// Instantiate target it while the step runs).
using SceneStep = std::function<void(Scene& scene)>;

/// How a registered scene is built: one function, or a list of steps that an async load runs
/// in successive frames (an immediate load runs them all at once).
struct SceneBuilder {
    /// The steps in order.
    std::vector<SceneStep> steps;

    /// No steps: an empty scene.
    SceneBuilder() = default;
    /// A single-step builder from any callable taking `Scene&`.
    template <class F>
        requires std::is_invocable_v<F&, Scene&>
    SceneBuilder(F&& step) : steps{SceneStep(std::forward<F>(step))} {}  // NOLINT(google-explicit-constructor)
    /// A staged builder.
    SceneBuilder(std::initializer_list<SceneStep> staged) : steps(staged) {}
    /// A staged builder.
    explicit SceneBuilder(std::vector<SceneStep> staged) : steps(std::move(staged)) {}
};

/// Scenes: registration of builders by name, loading (single or additive, immediate or in the
/// background), unloading, the active scene and the survive-scene-changes scene.
///
/// Timing: every load and unload completes at the end of a frame (the frame loop calls
/// `EndOfFrame`). `LoadScene` builds and activates the scene at the end of the current frame;
/// `LoadSceneAsync` runs one build step per frame from the end of the current frame on, then
/// activates at the end of a later frame once `allowSceneActivation` holds. Activation of a
/// Single load first unloads every loaded scene except the survive-scene-changes one, then wakes
/// the new scene's objects (Awake, OnEnable), makes it active and raises `sceneLoaded`; an
/// Additive load only wakes and raises. Until activation a loading scene is counted and found
/// by name but not loaded, and its objects are asleep. Main thread only.
class SceneManager {
public:
    /// How a load treats the scenes already loaded.
    enum class LoadSceneMode { Single, Additive };

    /// Raised after a loaded scene's objects woke.
    static inline Event<Scene, LoadSceneMode> sceneLoaded;
    /// Raised after a scene's objects were destroyed.
    static inline Event<Scene> sceneUnloaded;
    /// Raised with (previous, new) when the active scene changes.
    static inline Event<Scene, Scene> activeSceneChanged;

    /// Registers the builder of scene `name` and returns its build index (registration order,
    /// from 0). Registering a name again replaces its builder and keeps its index.
    static int RegisterScene(std::string name, SceneBuilder builder);
    /// True when a builder is registered under `name`.
    [[nodiscard]] static bool IsRegistered(std::string_view name);
    /// Number of registered builders.
    [[nodiscard]] static int sceneCountInBuildSettings();

    /// Loads scene `name` at the end of this frame; returns its (still loading) scene, or an
    /// invalid one, with an error logged, when no such builder is registered.
    static Scene LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Same by build index (a reload of the current scene: its buildIndex()).
    static Scene LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Starts a background load; nullptr (error logged) when no such builder is registered.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    /// Same by build index.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads a loaded scene at the end of this frame; nullptr (warning logged) when it is not
    /// loaded, already being unloaded, the survive-scene-changes scene or the last loaded scene.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    /// Same by name (the first loaded scene with that name).
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    /// Makes an empty loaded scene now (active when none is); invalid when the name is taken.
    static Scene CreateScene(std::string name);

    /// The scene new objects go into; invalid only before any scene exists.
    [[nodiscard]] static Scene GetActiveScene();
    /// Makes a loaded scene active; false (warning) for others.
    static bool SetActiveScene(Scene scene);
    /// First loading or loaded scene named `name`, or an invalid scene.
    [[nodiscard]] static Scene GetSceneByName(std::string_view name);
    /// First loading or loaded scene built from build index `buildIndex`, or an invalid scene.
    [[nodiscard]] static Scene GetSceneByBuildIndex(int buildIndex);
    /// Number of loading and loaded scenes, the survive-scene-changes scene excluded.
    [[nodiscard]] static int sceneCount();
    /// Scene `index` (0..sceneCount()-1) in load order; invalid out of range.
    [[nodiscard]] static Scene GetSceneAt(int index);

    /// Moves a root object (and its subtree) into the survive-scene-changes scene, which no
    /// load unloads. Non-root objects and templates are refused with a warning.
    static void DontDestroyOnLoad(GameObject* object);
    /// The survive-scene-changes scene ("DontDestroyOnLoad"), made on first use.
    static Scene DontDestroyOnLoadScene();
    /// Moves a root object into another loaded scene; false (error) otherwise.
    static bool MoveGameObjectToScene(GameObject* object, Scene scene);

    /// Frame loop: advances pending loads and unloads (end of frame).
    static void EndOfFrame();
    /// Pending load and unload operations.
    [[nodiscard]] static std::size_t PendingOperations();
    /// Shutdown: destroys every scene (the survive-scene-changes one too) and drops pending
    /// operations; builders stay registered.
    static void UnloadAll();
    /// Engine reset (tests): UnloadAll, forget the builders and every listener of the events.
    static void Reset();

    /// Engine-internal: the scene record of `handle`, or nullptr.
    [[nodiscard]] static SceneData* Data(int handle);
    /// Engine-internal: the active scene for a new object, making "Untitled" when none exists.
    [[nodiscard]] static SceneData* ActiveSceneForCreation();
    /// Engine-internal: loaded scenes in load order, then the survive-scene-changes scene.
    [[nodiscard]] static std::vector<SceneData*> SearchOrder();
};

/// Shorthand for `SceneManager::LoadSceneMode`.
using LoadSceneMode = SceneManager::LoadSceneMode;

}  // namespace engine
