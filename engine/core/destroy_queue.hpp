#pragma once

#include <cstddef>

namespace engine {

class Component;
class GameObject;
class Object;

/// Deferred destruction: `Object::Destroy` requests land here and take effect at the end of
/// the frame (`Flush`, called by the frame loop), so calls made earlier in the frame still reach
/// the object. Engine-internal apart from `Flush`, `PendingCount` and `Clear`.
///
/// Destroying a game object: every object of its subtree is marked; OnDisable runs on enabled
/// behaviours (parents first), then OnDestroy on awake components (parents first, each object's
/// components in order), their routines stop, the subtree leaves its parent or scene, and the
/// objects are deleted (children first), after which every `Ref` to them reads empty.
class DestroyQueue {
public:
    /// Queues `object` for the end of this frame, or of the first frame `delay` seconds of
    /// scaled time later. Refuses Transforms and templates with an error.
    static void Request(Object* object, float delay);
    /// Destroys `object` now (templates included); nullptr and objects already being
    /// destroyed are ignored.
    static void DestroyNow(Object* object);
    /// Destroys everything due: delayed requests whose time came, then the queue, including
    /// objects queued by OnDestroy callbacks (bounded rounds; the rest waits a frame).
    static void Flush();
    /// Requests queued or delayed and not done yet.
    [[nodiscard]] static std::size_t PendingCount();
    /// Forgets every pending request (engine reset).
    static void Clear();

private:
    static void DestroyGameObject(GameObject& object);
    static void DestroyComponent(Component& component);
    static void Delete(GameObject& object);
};

}  // namespace engine
