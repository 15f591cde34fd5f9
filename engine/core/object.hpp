#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Base of every engine object (game objects and their components): an entry of the
/// process-wide registry of live objects.
///
/// Each live object owns one registry slot. Its id packs the slot index (low 32 bits) and the
/// slot's generation (high 32 bits); destroying the object bumps the generation, so an old id
/// (and every `Ref` holding it) resolves to nothing from then on, even after the slot is
/// reused. Main thread only.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Registry id of this object; never 0 and never reused while this object lives.
    [[nodiscard]] std::uint64_t Id() const noexcept { return id_; }
    /// Positive number unique to this object for the whole process run (handy in logs).
    [[nodiscard]] int GetInstanceID() const noexcept { return instanceId_; }
    /// The object's name; a component shares the name of its game object.
    [[nodiscard]] virtual const std::string& Name() const = 0;
    /// Renames the object (a component renames its game object).
    virtual void SetName(std::string name) = 0;

    /// True once `Destroy` was asked for; the object stays reachable until the end of the frame.
    [[nodiscard]] bool IsDestroyRequested() const noexcept { return destroyRequested_; }

    /// The live object with registry id `id`, or nullptr once it was destroyed (and for 0).
    [[nodiscard]] static Object* Resolve(std::uint64_t id) noexcept;
    /// Number of live objects in the registry (game objects and components).
    [[nodiscard]] static std::size_t LiveCount() noexcept { return liveCount_; }

    /// Destroys `object` at the end of the current frame, or at the end of the first frame at
    /// least `delay` seconds of scaled game time later when delay > 0. Calls made before then
    /// still reach it. Destroying a game object destroys its children; a Transform cannot be
    /// destroyed on its own and a template only through `Resources`. nullptr is ignored.
    static void Destroy(Object* object, float delay = 0.0f);
    /// Destroys `object` now (tools, tests and shutdown): never call it on an object whose
    /// callback is running.
    static void DestroyImmediate(Object* object);

protected:
    Object();

private:
    friend class DestroyQueue;
    friend class Lifecycle;

    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

    static inline std::vector<Slot> slots_;
    static inline std::vector<std::uint32_t> freeSlots_;
    static inline std::size_t liveCount_ = 0;
    static inline int lastInstanceId_ = 0;

    std::uint64_t id_ = 0;
    int instanceId_ = 0;
    bool destroyRequested_ = false;
    bool destroying_ = false;
};

/// Shorthand for Object::Destroy, for code outside components.
inline void Destroy(Object* object, float delay = 0.0f) { Object::Destroy(object, delay); }
/// Shorthand for Object::DestroyImmediate.
inline void DestroyImmediate(Object* object) { Object::DestroyImmediate(object); }

inline Object* Object::Resolve(std::uint64_t id) noexcept {
    const auto index = static_cast<std::uint32_t>(id);
    const auto generation = static_cast<std::uint32_t>(id >> 32U);
    if (index >= slots_.size()) {
        return nullptr;
    }
    const Slot& slot = slots_[index];
    // Generations start at 1, so id 0 never matches.
    return slot.generation == generation ? slot.object : nullptr;
}

}  // namespace engine
