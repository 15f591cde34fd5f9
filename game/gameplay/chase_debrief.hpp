#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "game/gameplay/session_credits.hpp"

namespace game {

class Gameplay;

/// What happened in one chase, for the debrief after it: the route with its marked points, the
/// speed and the stamina (thief mode) or the thief's health (police mode) over time, and how
/// the result was paid.
struct ChaseRecord {
    /// A marked point of the route.
    struct Mark {
        enum class Kind {
            Start = 0,     ///< the chase began
            SightLost = 1, ///< a pursuer lost sight of the thief
            Contact = 2,   ///< the player's car and an opponent touched
            Barricade = 3, ///< a barricade rose
            End = 4,       ///< the chase ended
        };
        Kind kind = Kind::Start;
        /// Game time, s since the chase began.
        float atSeconds = 0.0f;
        /// Where the player's car was, m.
        engine::Vector3 where;
        /// Who: the pursuer that lost sight, the barricade; empty otherwise.
        std::string who;
    };
    /// One sample of the chase, every kSampleSeconds.
    struct Sample {
        /// Game time, s since the chase began.
        float atSeconds = 0.0f;
        /// The player's car, m.
        engine::Vector3 where;
        /// The player's speed, m/s.
        float speed = 0.0f;
        /// Thief mode: the player's stamina; police mode: the thief's health; 0..100.
        float condition = 0.0f;
    };

    /// True in police mode (the player chases), false in thief mode (the player is chased).
    bool policeMode = false;
    /// Game time the chase began, s since the session started.
    float beganAt = 0.0f;
    /// The run's clock when the chase began, s (where its replay starts).
    double beganClock = 0.0;
    std::vector<Mark> marks;
    std::vector<Sample> samples;
    /// Set when the result was paid.
    std::optional<SessionCredits::ChasePayment> payment;
    /// The chase ended (its End mark is in `marks`).
    bool ended = false;

    /// The marks of `kind`, in order.
    [[nodiscard]] std::vector<Mark> MarksOf(Mark::Kind kind) const;
};

/// Watches the session and writes a ChaseRecord of every chase, in either mode; the result
/// panel's debrief shows the latest. Every marked point is also written to the log (the chase
/// log: "chase: <what> at <t> s (<x>, <z>)"). A pursuer loses sight, in thief mode, when a
/// police car that saw the player stops seeing it; in police mode when the rule's escape timer
/// starts (the player lost sight of the thief).
class ChaseDebrief : public engine::Behaviour {
public:
    /// Seconds between samples.
    static constexpr float kSampleSeconds = 0.25f;
    /// Seconds without a hit that end a contact spell.
    static constexpr float kContactGap = 1.0f;
    /// Chases kept, the newest last.
    static constexpr std::size_t kKept = 5;

    /// The session watched.
    engine::Ref<Gameplay> gameplay;

    /// The chases recorded, oldest first; the last may still run.
    [[nodiscard]] const std::deque<ChaseRecord>& chases() const noexcept { return chases_; }
    /// The newest chase that ended, or nullptr.
    [[nodiscard]] const ChaseRecord* LastEnded() const;

    void Update() override;

private:
    [[nodiscard]] bool ChaseRuns(const Gameplay& session) const;
    void Begin(const Gameplay& session);
    void Follow(const Gameplay& session);
    void Finish(const Gameplay& session);
    void AddMark(ChaseRecord::Mark::Kind kind, const Gameplay& session, std::string who = {});
    [[nodiscard]] float Condition(const Gameplay& session) const;

    std::deque<ChaseRecord> chases_;
    bool running_ = false;
    std::vector<bool> saw_;
    std::vector<bool> shown_;
    bool escapeArmed_ = false;
    float lastCondition_ = 0.0f;
    std::optional<float> lastDrainAt_;
    float nextSample_ = 0.0f;
    int paymentsSeen_ = 0;
    bool awaitingPayment_ = false;
};

}  // namespace game
