#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

/// The behaviours taking part in one per-frame phase, in registration order.
///
/// Removal leaves a hole (O(1)); holes are squeezed out before the next dispatch, keeping the
/// order of the rest, so a pass never reorders and enabling or disabling thousands of
/// behaviours stays linear. A behaviour added during a dispatch first runs in the next one.
class PhaseList {
public:
    /// The per-frame hooks that have lists.
    enum class Phase : std::uint8_t { FixedUpdate = 0, Update = 1, LateUpdate = 2, PreCull = 3 };

    /// A list for `phase`.
    explicit PhaseList(Phase phase) : phase_(phase) {}

    /// Appends `behaviour` unless it is listed already.
    void Add(Behaviour& behaviour);
    /// Removes `behaviour`; not listed is ignored.
    void Remove(Behaviour& behaviour);
    /// Calls the phase's hook on every listed behaviour; a throwing hook is logged.
    void Dispatch();
    /// Listed behaviours (holes not counted).
    [[nodiscard]] std::size_t Count() const noexcept { return items_.size() - holes_; }
    /// Empties the list (engine reset).
    void Clear();

private:
    void Compact();
    void Call(Behaviour& behaviour) const;

    Phase phase_;
    std::vector<Behaviour*> items_;
    std::size_t holes_ = 0;
    int dispatching_ = 0;
};

}  // namespace engine
