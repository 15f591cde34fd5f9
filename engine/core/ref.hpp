#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/assert.hpp"
#include "engine/core/object.hpp"

namespace engine {

/// Weak handle to an engine object: reads empty once the object is destroyed, never dangles.
///
/// Game code keeps references to other scene objects in `Ref` fields, never in raw pointers.
/// `==` between handles compares identity (the registry id); `== nullptr` and `operator bool`
/// test whether the object is still alive.
template <class T>
class Ref {
public:
    /// An empty handle.
    constexpr Ref() noexcept = default;
    /// An empty handle.
    constexpr Ref(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)
    /// A handle to `object` (empty for nullptr).
    Ref(T* object) noexcept : id_(IdOf(object)) {}  // NOLINT(google-explicit-constructor)
    /// A handle to the same object as a handle of a derived type.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) noexcept : id_(other.Id()) {}  // NOLINT(google-explicit-constructor)

    /// The object, or nullptr once it was destroyed (or for an empty handle).
    [[nodiscard]] T* Get() const noexcept { return static_cast<T*>(Object::Resolve(id_)); }
    /// The live object; using a dead handle this way is a programming error.
    T* operator->() const noexcept {
        T* object = Get();
        SIRENLINE_ASSERT(object != nullptr, "Ref used after its object was destroyed");
        return object;
    }
    /// The live object; using a dead handle this way is a programming error.
    T& operator*() const noexcept { return *operator->(); }
    /// True while the object lives.
    explicit operator bool() const noexcept { return Get() != nullptr; }

    /// Registry id held (0 for an empty handle); it stays the same after the object died.
    [[nodiscard]] std::uint64_t Id() const noexcept { return id_; }
    /// Makes the handle empty.
    void Reset() noexcept { id_ = 0; }

    /// Same object identity (two handles to the same, possibly dead, object).
    template <class U>
    bool operator==(const Ref<U>& other) const noexcept {
        return id_ == other.Id();
    }
    /// True when the handle names `object` (nullptr: when the handle reads empty).
    bool operator==(const T* object) const noexcept {
        return object == nullptr ? Get() == nullptr : id_ == object->Id();
    }
    /// True when the object is gone or the handle is empty.
    bool operator==(std::nullptr_t) const noexcept { return Get() == nullptr; }
    /// Order by id, for ordered containers.
    template <class U>
    bool operator<(const Ref<U>& other) const noexcept {
        return id_ < other.Id();
    }

private:
    static std::uint64_t IdOf(T* object) noexcept {
        if (object == nullptr) {
            return 0;
        }
        const Object* base = object;
        return base->Id();
    }

    std::uint64_t id_ = 0;
};

}  // namespace engine

/// Hash by registry id, so handles can key unordered containers.
template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& ref) const noexcept {
        return std::hash<std::uint64_t>{}(ref.Id());
    }
};
