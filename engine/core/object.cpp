/*
 * Hands each object a registry slot when it is constructed and takes it back on destruction. Freed
 * slots are reused last in, first out, and the generation bumped on release keeps old ids from
 * matching the next occupant.
 */
#include "engine/core/object.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/destroy_queue.hpp"

namespace engine {

Object::Object() {
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    Slot& slot = slots_[index];
    slot.object = this;
    // Slot 5 in generation 2 gives (2 << 32) | 5 = 8589934597; the cast in the destructor keeps
    // the low half and gets 5 back.
    id_ = (static_cast<std::uint64_t>(slot.generation) << 32U) | index;
    instanceId_ = ++lastInstanceId_;
    ++liveCount_;
}

Object::~Object() {
    const auto index = static_cast<std::uint32_t>(id_);
    SIRENLINE_ASSERT(index < slots_.size() && slots_[index].object == this,
                     "an object leaves the registry slot it holds");
    Slot& slot = slots_[index];
    slot.object = nullptr;
    // Generation 0 is never handed out, so a wrapped counter skips it.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    freeSlots_.push_back(index);
    --liveCount_;
}

void Object::Destroy(Object* object, float delay) { DestroyQueue::Request(object, delay); }

void Object::DestroyImmediate(Object* object) { DestroyQueue::DestroyNow(object); }

}  // namespace engine
