#pragma once

#include <limits>

namespace game {

class Gameplay;

/// The session's long-running metrics and their persistence: distance and driving time sampled
/// from the player's car each frame, and the writes of the totals, the balance and the mode's
/// counters to the store (periodic, at every credit award, retried after a failed write). The
/// totals stay the session's named state; what the store holds of them is this class's own.
class SessionMetrics {
public:
    /// The metrics of `session`, which owns them and outlives them.
    explicit SessionMetrics(Gameplay& session) : session_(session) {}

    /// Loads total distance, driving time and the mode's chase counters.
    void Load();
    /// Samples the player's car once per frame: distance, time, chase time, credit marks.
    void Collect();
    /// See Gameplay::SavePlayerPrefs.
    void SavePlayerPrefs();
    /// See Gameplay::StoreProgress.
    bool StoreProgress();
    /// Stores the progress unless a failed write waits for its retry.
    void StoreProgressUnlessWaiting();
    /// Writes a mode's two chase counters through `storeChases` and `storeWon` where they differ
    /// from what the store took last; false when a write failed.
    bool StoreCounters(int chases, int won, void (*storeChases)(int), void (*storeWon)(int));
    /// Whether the store took exactly these counters last.
    [[nodiscard]] bool CountersStored(int chases, int won) const;
    /// Whether distance, the mode's chase counters or credits are not in the store yet.
    [[nodiscard]] bool HasUnsavedProgress() const;
    /// Whether the latest attempt of any session to store its progress failed.
    [[nodiscard]] static bool LastSaveFailed() { return lastSaveFailed_; }

private:
    /// Shows or hides the save-failure message and logs the change.
    void SetSaveFailing(bool failing);

    /// What the store holds of the session's totals (NaN and -1: not written by this session yet).
    struct StoredProgress {
        double totalDistance = std::numeric_limits<double>::quiet_NaN();
        double elapsedTime = std::numeric_limits<double>::quiet_NaN();
        int credits = -1;
        int chaseCount = -1;
        int wonCount = -1;
    };

    Gameplay& session_;
    StoredProgress stored_;
    /// Game time (s) from which the next periodic or retried write of the progress is due.
    float nextProgressSave_ = 0.0f;
    static inline bool lastSaveFailed_ = false;
};

}  // namespace game
