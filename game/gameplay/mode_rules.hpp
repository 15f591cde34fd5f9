#pragma once

namespace game {

/// The rules of one game mode inside a session (`Gameplay`): what the mode sets up once the
/// player's car exists, what it checks every frame, what it lets go of, and which of its
/// counters it reads from and writes to the store. Each mode keeps its own state private; the session only
/// reaches a mode through this interface (and through the mode's named handlers that the
/// scene's events call). A new mode is a new class; the others stay as they are.
class ModeRules {
public:
    virtual ~ModeRules() = default;

    /// The mode's start: spawns its opponents, shows its panels. Runs once, after the player's
    /// car was created.
    virtual void Start() = 0;
    /// The mode's per-frame rule; runs while the session is started and has its player's car.
    virtual void Update() = 0;
    /// Connects (true) or drops (false) the mode's handlers on the session's scene objects;
    /// follows the session's enabled state. Dropping twice is harmless.
    virtual void Connect(bool connected) = 0;
    /// Reads the mode's counters from the store (the session's start).
    virtual void Load() = 0;
    /// Writes the mode's counters that differ from what the store took last (through
    /// SessionMetrics::StoreCounters); false when a write failed.
    virtual bool Save() = 0;
    /// Whether a counter of the mode differs from what the store took last.
    [[nodiscard]] virtual bool HasUnsavedCounters() const = 0;
};

}  // namespace game
