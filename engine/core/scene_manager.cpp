/*
 * Keeps the records of all scenes and carries out loads and unloads in steps at the end of frames.
 * A load request makes a Loading record and queues an operation; EndOfFrame advances the queue,
 * running build steps and then activating the scene, while unloads destroy the objects and retire
 * the record. The public methods work on one shared state, in which the list of open scenes, the
 * active scene and the survive scene must stay consistent before listeners are called. Callbacks
 * may call back into the manager, so loops that run them work on copies.
 */
#include "engine/core/scene_manager.hpp"

#include <algorithm>
#include <exception>
#include <iterator>

#include "engine/core/creation_scope.hpp"
#include "engine/core/destroy_queue.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_data.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {

// This scene is kept out of the open list, so lookups by name, index and count don't find it.
constexpr const char* kSurviveSceneName = "DontDestroyOnLoad";
// Progress shown once every step has run but the scene is not yet activated; the build steps share
// the range from 0 up to it.
constexpr float kHeldProgress = 0.9f;
// Objects created by OnDestroy callbacks into a scene being unloaded: bounded passes.
constexpr int kMaxUnloadRounds = 16;

// A builder under its name. The position in the registry is the build index, so entries are
// replaced in place and not erased singly.
struct Registration {
    std::string name;
    SceneBuilder builder;
};

// One queued load or unload. The steps, mode and immediate flag matter to loads only; nextStep is
// the index of the first step not yet run.
struct Pending {
    enum class Kind { Load, Unload };
    Kind kind = Kind::Load;
    std::shared_ptr<AsyncOperation> operation;
    SceneData* scene = nullptr;
    std::vector<SceneStep> steps;
    std::size_t nextStep = 0;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool immediate = false;
};

struct State {
    std::vector<Registration> registry;
    // Every scene record ever made; handle = index + 1, so handles never repeat.
    std::vector<std::unique_ptr<SceneData>> records;
    // Loading and loaded scenes in load order (the survive-scene-changes scene apart).
    std::vector<SceneData*> open;
    // Null when no scene is active; otherwise a record that is owned by the records list and stays
    // allocated after its scene is unloaded.
    SceneData* active = nullptr;
    // Null until the survive scene is first asked for, and again after it is unloaded.
    SceneData* survive = nullptr;
    std::vector<Pending> pending;
    // Set while a Single load unloads the old scenes: the active scene passes straight to the new one.
    bool switching = false;
};

// The state is built on first use, so scenes can be registered while other static objects are
// still being initialised.
State& Get() {
    static State state;
    return state;
}

// Stops a listener's exception here, because callers raise events halfway through a scene change
// and still have work to do afterwards.
template <class F>
void Announce(const char* what, F&& raise) {
    try {
        raise();
    } catch (const std::exception& e) {
        LogError("a {} listener threw: {}", what, e.what());
    } catch (...) {
        LogError("a {} listener threw an unknown exception", what);
    }
}

// Appends a record and returns a pointer that stays valid as the list grows, since the list owns
// each record through its own allocation. The handle is taken before the append: with two records
// present the new one gets 3.
SceneData* NewRecord(std::string name, int buildIndex, SceneData::State life) {
    State& state = Get();
    auto record = std::make_unique<SceneData>();
    record->handle = static_cast<int>(state.records.size()) + 1;
    record->name = std::move(name);
    record->buildIndex = buildIndex;
    record->state = life;
    state.records.push_back(std::move(record));
    return state.records.back().get();
}

// The pointer leads into the registry vector, so use it before another scene is registered.
const Registration* FindRegistration(std::string_view name) {
    for (const Registration& r : Get().registry) {
        if (r.name == name) {
            return &r;
        }
    }
    return nullptr;
}

void ChangeActive(SceneData* next) {
    State& state = Get();
    if (state.active == next) {
        return;
    }
    const Scene previous(state.active != nullptr ? state.active->handle : 0);
    // Set before the event is raised, so a listener asking for the active scene gets the new one;
    // a missing scene is passed as handle 0.
    state.active = next;
    const Scene current(next != nullptr ? next->handle : 0);
    Announce("activeSceneChanged", [&] { SceneManager::activeSceneChanged.Invoke(previous, current); });
}

// Destroys every object of the scene now and retires it; raises sceneUnloaded when it was loaded.
void UnloadNow(SceneData* scene) {
    if (scene->state == SceneData::State::Unloaded) {
        return;
    }
    const bool wasLoaded = scene->state == SceneData::State::Loaded;
    for (int round = 0; round < kMaxUnloadRounds && !scene->roots.empty(); ++round) {
        // Destroying a root runs callbacks that can change the root list, so each round walks a
        // copy. Objects added meanwhile are caught by the next round.
        std::vector<Ref<GameObject>> roots;
        for (Transform* root : scene->roots) {
            roots.emplace_back(root->gameObject());
        }
        for (const Ref<GameObject>& root : roots) {
            DestroyQueue::DestroyNow(root.Get());
        }
    }
    // The rounds are bounded, so the list is emptied here whatever remains; an unloaded record
    // then reports no roots.
    scene->roots.clear();
    scene->state = SceneData::State::Unloaded;
    State& state = Get();
    std::erase(state.open, scene);
    if (state.survive == scene) {
        state.survive = nullptr;
    }
    // Falls back to the first loaded scene in load order: with A active, B loading and C loaded,
    // unloading A makes C active. During a Single load the active pointer is left on the old
    // record until the new scene takes over.
    if (state.active == scene && !state.switching) {
        const auto next = std::find_if(state.open.begin(), state.open.end(),
                                       [](const SceneData* s) { return s->state == SceneData::State::Loaded; });
        ChangeActive(next != state.open.end() ? *next : nullptr);
    }
    // A scene retired while it was still loading never raised sceneLoaded, so it goes without a
    // sceneUnloaded either.
    if (wasLoaded) {
        Announce("sceneUnloaded", [scene] { SceneManager::sceneUnloaded.Invoke(Scene(scene->handle)); });
    }
}

void RunStep(Pending& load) {
    Scene scene(load.scene->handle);
    // Advanced before the step runs, so a step that throws is logged and not repeated, and the
    // load goes on with the next one.
    const std::size_t index = load.nextStep++;
    const CreationScope scope(load.scene, true);
    try {
        load.steps[index](scene);
    } catch (const std::exception& e) {
        LogError("building scene '{}' failed in step {}: {}", load.scene->name, index + 1, e.what());
    } catch (...) {
        LogError("building scene '{}' failed in step {}: unknown exception", load.scene->name, index + 1);
    }
}

// Turns a fully built scene into a loaded one. The order matters: old scenes go first, then the
// state and active scene are set, then objects wake, and only then do sceneLoaded and the
// operation's completion reach listeners.
void Activate(Pending& load) {
    State& state = Get();
    SceneData* scene = load.scene;
    if (load.mode == LoadSceneMode::Single) {
        // Objects that OnDestroy callbacks create meanwhile join the new scene and wake with it.
        const CreationScope scope(scene, true);
        // Makes a switch from A to B raise one change event, (A, B), instead of passing through
        // another scene or none in between.
        state.switching = true;
        // UnloadNow erases from the open list, so the loop needs a copy.
        const std::vector<SceneData*> others = state.open;
        for (SceneData* other : others) {
            // Other scenes that are still loading are left alone and carry on with their own
            // operations.
            if (other != scene && other->state == SceneData::State::Loaded) {
                UnloadNow(other);
            }
        }
        state.switching = false;
    }
    // Set before waking, so Awake and OnEnable code already sees the scene as loaded.
    scene->state = SceneData::State::Loaded;
    // An Additive load also takes the active role when no scene holds it.
    if (load.mode == LoadSceneMode::Single || state.active == nullptr) {
        ChangeActive(scene);
    }
    std::vector<Ref<GameObject>> roots;
    for (Transform* root : scene->roots) {
        roots.emplace_back(root->gameObject());
    }
    for (const Ref<GameObject>& root : roots) {
        // An earlier root's callbacks may have destroyed this one, so the reference is checked
        // just before use.
        if (GameObject* object = root.Get()) {
            Lifecycle::Wake(*object);
        }
    }
    const LoadSceneMode mode = load.mode;
    Announce("sceneLoaded", [scene, mode] { SceneManager::sceneLoaded.Invoke(Scene(scene->handle), mode); });
    Announce("AsyncOperation.completed", [&load] { load.operation->Finish(); });
}

// One frame of work on a pending operation; true when it is finished.
bool Advance(Pending& work) {
    if (work.kind == Pending::Kind::Unload) {
        UnloadNow(work.scene);
        Announce("AsyncOperation.completed", [&work] { work.operation->Finish(); });
        return true;
    }
    // A callback that calls UnloadAll while this batch runs can retire a scene whose load is still
    // in the batch; activating it would bring the retired record back.
    if (work.scene->state != SceneData::State::Loading) {
        return true;
    }
    // Runs all steps and the activation in the same call, without looking at allowSceneActivation.
    if (work.immediate) {
        while (work.nextStep < work.steps.size()) {
            RunStep(work);
        }
        Activate(work);
        return true;
    }
    if (work.nextStep < work.steps.size()) {
        RunStep(work);
        // With three steps the progress goes 0.3, 0.6, 0.9. Returning false even after the last
        // step puts activation at the end of a later frame.
        work.operation->SetProgress(kHeldProgress * static_cast<float>(work.nextStep) /
                                    static_cast<float>(work.steps.size()));
        return false;
    }
    // Reached at once by a builder without steps, which therefore never divides by a step count of
    // zero.
    work.operation->SetProgress(kHeldProgress);
    if (!work.operation->allowSceneActivation) {
        return false;
    }
    Activate(work);
    return true;
}

// Creates the Loading record and queues its operation; nothing is built yet. The returned pointer
// leads into the pending vector, so callers read what they need from it immediately.
Pending* StartLoad(const Registration* registration, LoadSceneMode mode, bool immediate) {
    State& state = Get();
    // The index is the distance from the start of the registry, so the argument must point into
    // that vector: the third entry gives 2.
    const int buildIndex = static_cast<int>(registration - state.registry.data());
    SceneData* scene = NewRecord(registration->name, buildIndex, SceneData::State::Loading);
    // Listed from the start, so the scene is counted and found by name while it loads.
    state.open.push_back(scene);
    Pending load;
    load.kind = Pending::Kind::Load;
    load.operation = std::make_shared<AsyncOperation>();
    load.scene = scene;
    // A copy, so replacing the builder later doesn't affect a load already queued.
    load.steps = registration->builder.steps;
    load.mode = mode;
    load.immediate = immediate;
    state.pending.push_back(std::move(load));
    return &state.pending.back();
}

const Registration* RegistrationAt(int buildIndex) {
    const auto& registry = Get().registry;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(registry.size())) {
        return nullptr;
    }
    return &registry[static_cast<std::size_t>(buildIndex)];
}

}  // namespace

int SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    auto& registry = Get().registry;
    for (std::size_t i = 0; i < registry.size(); ++i) {
        if (registry[i].name == name) {
            LogInfo("RegisterScene: replacing the builder of scene '{}'", name);
            // Replaced in place, which keeps the build index of this and every later entry.
            registry[i].builder = std::move(builder);
            return static_cast<int>(i);
        }
    }
    registry.push_back(Registration{std::move(name), std::move(builder)});
    return static_cast<int>(registry.size()) - 1;
}

bool SceneManager::IsRegistered(std::string_view name) { return FindRegistration(name) != nullptr; }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Get().registry.size()); }

Scene SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const Registration* registration = FindRegistration(name);
    if (registration == nullptr) {
        LogError("LoadScene: no scene named '{}' is registered", name);
        return Scene{};
    }
    return Scene(StartLoad(registration, mode, true)->scene->handle);
}

Scene SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const Registration* registration = RegistrationAt(buildIndex);
    if (registration == nullptr) {
        LogError("LoadScene: no scene has build index {}", buildIndex);
        return Scene{};
    }
    return Scene(StartLoad(registration, mode, true)->scene->handle);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const Registration* registration = FindRegistration(name);
    if (registration == nullptr) {
        LogError("LoadSceneAsync: no scene named '{}' is registered", name);
        return nullptr;
    }
    // The caller shares ownership of the operation, so it stays usable after the queue entry has
    // been moved or dropped.
    return StartLoad(registration, mode, false)->operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const Registration* registration = RegistrationAt(buildIndex);
    if (registration == nullptr) {
        LogError("LoadSceneAsync: no scene has build index {}", buildIndex);
        return nullptr;
    }
    return StartLoad(registration, mode, false)->operation;
}

// Queues the unload after checking that at least one other loaded scene will remain. Loading
// scenes don't count as remaining.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    State& state = Get();
    SceneData* data = Data(scene.handle());
    if (data == nullptr || data->state != SceneData::State::Loaded || data == state.survive) {
        LogWarn("UnloadSceneAsync: scene '{}' is not a loaded scene that can be unloaded", scene.name());
        return nullptr;
    }
    std::size_t staying = 0;
    for (const SceneData* open : state.open) {
        // Scenes with an unload already queued are treated as gone, so several requests in one
        // frame can't together remove the last scene.
        const bool leaving = std::any_of(state.pending.begin(), state.pending.end(), [open](const Pending& p) {
            return p.kind == Pending::Kind::Unload && p.scene == open;
        });
        if (open == data && leaving) {
            LogWarn("UnloadSceneAsync: scene '{}' is already being unloaded", data->name);
            return nullptr;
        }
        if (open->state == SceneData::State::Loaded && !leaving) {
            ++staying;
        }
    }
    // The count includes the requested scene, so 1 means nothing else would stay. With A and B
    // loaded and A already queued, a request for B counts 1 and is refused; with a third scene C
    // it counts 2 and is accepted.
    if (staying <= 1) {
        LogWarn("UnloadSceneAsync: '{}' is the last loaded scene and stays", data->name);
        return nullptr;
    }
    Pending unload;
    unload.kind = Pending::Kind::Unload;
    unload.operation = std::make_shared<AsyncOperation>();
    unload.scene = data;
    state.pending.push_back(std::move(unload));
    return state.pending.back().operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    for (const SceneData* open : Get().open) {
        if (open->name == name && open->state == SceneData::State::Loaded) {
            return UnloadSceneAsync(Scene(open->handle));
        }
    }
    LogWarn("UnloadSceneAsync: no loaded scene named '{}'", name);
    return nullptr;
}

Scene SceneManager::CreateScene(std::string name) {
    State& state = Get();
    for (const SceneData* open : state.open) {
        // Names are compared with open scenes only, so the name of an unloaded scene can be used
        // again.
        if (open->name == name) {
            LogError("CreateScene: a scene named '{}' is already open", name);
            return Scene{};
        }
    }
    SceneData* scene = NewRecord(std::move(name), -1, SceneData::State::Loaded);
    state.open.push_back(scene);
    if (state.active == nullptr) {
        ChangeActive(scene);
    }
    return Scene(scene->handle);
}

Scene SceneManager::GetActiveScene() {
    const SceneData* active = Get().active;
    return Scene(active != nullptr ? active->handle : 0);
}

bool SceneManager::SetActiveScene(Scene scene) {
    SceneData* data = Data(scene.handle());
    // The survive scene is in the Loaded state too, so it needs its own test to be kept from
    // becoming active.
    if (data == nullptr || data->state != SceneData::State::Loaded || data == Get().survive) {
        LogWarn("SetActiveScene: scene '{}' is not loaded", scene.name());
        return false;
    }
    ChangeActive(data);
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    for (const SceneData* open : Get().open) {
        if (open->name == name) {
            return Scene(open->handle);
        }
    }
    return Scene{};
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (const SceneData* open : Get().open) {
        // Scenes made without a builder carry -1, so a negative query must not be compared with
        // them.
        if (open->buildIndex == buildIndex && buildIndex >= 0) {
            return Scene(open->handle);
        }
    }
    return Scene{};
}

int SceneManager::sceneCount() { return static_cast<int>(Get().open.size()); }

// Indices shift down when an earlier scene is unloaded, so an index is not a lasting name for a
// scene; the handle is.
Scene SceneManager::GetSceneAt(int index) {
    const auto& open = Get().open;
    if (index < 0 || index >= static_cast<int>(open.size())) {
        return Scene{};
    }
    return Scene(open[static_cast<std::size_t>(index)]->handle);
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    if (object->IsTemplate() || object->transform()->parent() != nullptr) {
        LogWarn("DontDestroyOnLoad: '{}' is not a root object of a scene; ignored", object->name);
        return;
    }
    MoveGameObjectToScene(object, DontDestroyOnLoadScene());
}

Scene SceneManager::DontDestroyOnLoadScene() {
    State& state = Get();
    if (state.survive == nullptr) {
        // Not added to the open list, which is what keeps a Single load from unloading it.
        state.survive = NewRecord(kSurviveSceneName, -1, SceneData::State::Loaded);
    }
    return Scene(state.survive->handle);
}

bool SceneManager::MoveGameObjectToScene(GameObject* object, Scene scene) {
    SceneData* target = Data(scene.handle());
    if (object == nullptr || target == nullptr || target->state != SceneData::State::Loaded) {
        LogError("MoveGameObjectToScene: no object or scene '{}' is not loaded", scene.name());
        return false;
    }
    if (object->IsTemplate() || object->transform()->parent() != nullptr) {
        LogError("MoveGameObjectToScene: '{}' is not a root object of a scene", object->name);
        return false;
    }
    // Already there: reported as success without changing its place among the roots.
    if (object->scene_ == target) {
        return true;
    }
    // Both root lists and the scene pointers of the whole subtree are updated before Refresh, so
    // it works on an object that fully belongs to its new scene.
    object->scene_->RemoveRoot(object->transform());
    target->AddRoot(object->transform());
    object->SetSceneRecursive(target);
    Lifecycle::Refresh(*object);
    return true;
}

void SceneManager::EndOfFrame() {
    State& state = Get();
    if (state.pending.empty()) {
        return;
    }
    // Operations started while these run (say by a sceneLoaded listener) begin next frame.
    std::vector<Pending> work;
    // The batch moves to a local vector that callbacks can't grow, so the references held while an
    // operation advances stay valid.
    work.swap(state.pending);
    std::vector<Pending> unfinished;
    for (Pending& item : work) {
        if (!Advance(item)) {
            unfinished.push_back(std::move(item));
        }
    }
    // Unfinished work keeps its place ahead of new requests: if A and B were queued, B finishes
    // and a listener adds C, the queue becomes A, C.
    std::move(state.pending.begin(), state.pending.end(), std::back_inserter(unfinished));
    state.pending.swap(unfinished);
}

std::size_t SceneManager::PendingOperations() { return Get().pending.size(); }

void SceneManager::UnloadAll() {
    State& state = Get();
    // Dropped operations are not finished, so their completion is not raised from here.
    state.pending.clear();
    // OnDestroy callbacks may create objects, and with them an "Untitled" scene: more rounds.
    for (int round = 0; round < kMaxUnloadRounds && (!state.open.empty() || state.survive != nullptr); ++round) {
        // Unloading changes the open list and may run code that adds scenes, so each round works
        // on a copy.
        const std::vector<SceneData*> open = state.open;
        for (SceneData* scene : open) {
            UnloadNow(scene);
        }
        if (state.survive != nullptr) {
            UnloadNow(state.survive);
        }
    }
    state.active = nullptr;
}

// Unloads before clearing the events, so listeners still hear of the last scenes going. Records
// are kept, so old handles still resolve and new ones continue the numbering.
void SceneManager::Reset() {
    UnloadAll();
    Get().registry.clear();
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
    activeSceneChanged.Clear();
}

// Handles start at 1, so handle 1 reads index 0. Unloaded records are returned as well; callers
// that need a loaded scene must check the state.
SceneData* SceneManager::Data(int handle) {
    const auto& records = Get().records;
    if (handle <= 0 || handle > static_cast<int>(records.size())) {
        return nullptr;
    }
    return records[static_cast<std::size_t>(handle) - 1].get();
}

SceneData* SceneManager::ActiveSceneForCreation() {
    State& state = Get();
    if (state.active == nullptr) {
        LogDebug("no active scene: making an empty 'Untitled' scene for new objects");
        const Scene made = CreateScene("Untitled");
        // CreateScene refuses a name that is already open, for instance a scene called Untitled
        // that is still loading, so callers must be ready for nullptr.
        if (!made.IsValid()) {
            return nullptr;
        }
        ChangeActive(Data(made.handle()));
    }
    return state.active;
}

std::vector<SceneData*> SceneManager::SearchOrder() {
    const State& state = Get();
    std::vector<SceneData*> order;
    order.reserve(state.open.size() + 1);
    for (SceneData* scene : state.open) {
        // Objects of a loading scene are still asleep and are left out of searches.
        if (scene->state == SceneData::State::Loaded) {
            order.push_back(scene);
        }
    }
    if (state.survive != nullptr) {
        order.push_back(state.survive);
    }
    return order;
}

}  // namespace engine
