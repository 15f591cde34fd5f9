/*
 * Keeps the behaviours of one phase in a vector, while each behaviour stores its own index per
 * phase, -1 meaning not listed. That index makes adding and removing possible without a search,
 * and it has to be updated whenever an entry moves. Removal only nulls the entry; compaction
 * closes the gaps, and only while no dispatch is running, because moving entries would make a
 * running loop skip some.
 */
#include "engine/core/phase_list.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/lifecycle.hpp"

namespace engine {
namespace {

const char* HookName(PhaseList::Phase phase) {
    switch (phase) {
        case PhaseList::Phase::FixedUpdate:
            return "FixedUpdate";
        case PhaseList::Phase::Update:
            return "Update";
        case PhaseList::Phase::LateUpdate:
            return "LateUpdate";
        case PhaseList::Phase::PreCull:
            return "OnPreCull";
    }
    return "?";
}

}  // namespace

void PhaseList::Add(Behaviour& behaviour) {
    std::int32_t& slot = behaviour.phaseSlots_[static_cast<std::size_t>(phase_)];
    if (slot >= 0) {
        return;
    }
    // Bounds the growth when behaviours are toggled many times between dispatches. Of 200 entries,
    // 101 must be holes (202 > 200) before this compacts; the floor of 64 spares short lists.
    if (dispatching_ == 0 && holes_ > 64 && holes_ * 2 > items_.size()) {
        Compact();
    }
    slot = static_cast<std::int32_t>(items_.size());
    items_.push_back(&behaviour);
}

void PhaseList::Remove(Behaviour& behaviour) {
    std::int32_t& slot = behaviour.phaseSlots_[static_cast<std::size_t>(phase_)];
    if (slot < 0) {
        return;
    }
    SIRENLINE_ASSERT(static_cast<std::size_t>(slot) < items_.size() &&
                         items_[static_cast<std::size_t>(slot)] == &behaviour,
                     "a behaviour's phase slot holds that behaviour");
    // Nulled rather than erased: the other stored indices stay right, and a dispatch in progress
    // just skips the entry.
    items_[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    ++holes_;
}

void PhaseList::Dispatch() {
    if (dispatching_ == 0 && holes_ > 0) {
        Compact();
    }
    ++dispatching_;
    // The count is fixed up front, so entries appended by a hook wait for the next pass. Access
    // goes by index because such an append may reallocate the vector.
    const std::size_t count = items_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = items_[i];
        if (behaviour == nullptr) {
            continue;
        }
        Call(*behaviour);
    }
    --dispatching_;
}

void PhaseList::Clear() {
    for (Behaviour* behaviour : items_) {
        if (behaviour != nullptr) {
            // Without this a behaviour would still look listed, and a later Add would ignore it.
            behaviour->phaseSlots_[static_cast<std::size_t>(phase_)] = -1;
        }
    }
    items_.clear();
    holes_ = 0;
}

void PhaseList::Compact() {
    std::size_t kept = 0;
    for (Behaviour* behaviour : items_) {
        if (behaviour != nullptr) {
            behaviour->phaseSlots_[static_cast<std::size_t>(phase_)] = static_cast<std::int32_t>(kept);
            // Compacting in place works because the write position never passes the read position.
            items_[kept++] = behaviour;
        }
    }
    items_.resize(kept);
    holes_ = 0;
}

void PhaseList::Call(Behaviour& behaviour) const {
    // Read before the hook runs, so reporting an exception does not need the behaviour itself.
    const std::uint64_t id = behaviour.Id();
    try {
        switch (phase_) {
            case Phase::FixedUpdate:
                behaviour.FixedUpdate();
                break;
            case Phase::Update:
                behaviour.Update();
                break;
            case Phase::LateUpdate:
                behaviour.LateUpdate();
                break;
            case Phase::PreCull:
                behaviour.OnPreCull();
                break;
        }
    } catch (const std::exception& e) {
        Lifecycle::ReportException(id, HookName(phase_), e.what());
    } catch (...) {
        Lifecycle::ReportException(id, HookName(phase_), "unknown exception");
    }
}

}  // namespace engine
