#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/chase_ledger.hpp"
#include "app/session_report.hpp"
#include "app/stand_still_watch.hpp"
#include "engine/core/ref.hpp"

namespace game {
class Car;
class Gameplay;
}  // namespace game

namespace app {

/// Follows the driving session over a run, sampled once after every frame, and fills the
/// session part of a SessionReport: distance, top speed, credits, the chase counters of the
/// thief and police modes (and whether a chase was still running at the last sample), the
/// opponent level, the cars alive, the chases with their times (`ChaseLedger`) and how long
/// cars stood still outside result screens (`StandStillWatch`).
///
/// Counters and distance are the session's long-running totals minus their values when the
/// session was first seen, summed over every session of the run (a reloaded game scene starts
/// a new one). Cars are the active scene-root objects carrying a `game::Car` (every mode
/// spawns its cars without a parent); the roots are searched again only when objects were
/// created or destroyed since the last search, as every new or removed car makes or removes
/// objects. Main thread only.
class SessionProbe {
public:
    /// Takes one sample; `frameSeconds` is the game time the frame advanced (scaled, s).
    void Sample(double frameSeconds);
    /// Writes what was sampled into `report` (the session fields, `cars` and the car-seconds
    /// divided by `report.wallSeconds`).
    void Fill(SessionReport& report) const;

    /// Active scene-root objects with a `game::Car`, over every loaded scene and the
    /// survive-scene-changes scene.
    [[nodiscard]] static int CountCars();

    /// Writes every car's name, position (m) and speed (m/s) to the log: a fine-grained trace
    /// for comparing two runs of the same seed.
    static void LogCars();

    /// The mode word ("thief", "police", ...) of the last session sampled; empty when no session
    /// ran (the start-up scene or the test ground).
    [[nodiscard]] const std::string& sessionMode() const noexcept { return sessionMode_; }
    /// True when the last sample found a session whose city has loaded: its first playable
    /// frame has run (the loading panel may still show).
    [[nodiscard]] bool sessionReady() const noexcept { return sessionReady_; }
    /// UDP port of the room server the multiplayer session runs inside the game; 0 while none.
    [[nodiscard]] std::uint16_t embeddedRoomPort() const noexcept { return embeddedRoomPort_; }
    /// The chases of the run so far.
    [[nodiscard]] const ChaseLedger& chases() const noexcept { return chases_; }
    /// The stand-still spells of the run so far.
    [[nodiscard]] const StandStillWatch& standStill() const noexcept { return standStill_; }

    /// Sum over the samples of cars × frame seconds.
    [[nodiscard]] double carSeconds() const noexcept { return carSeconds_; }

private:
    // One session's long-running values.
    struct Totals {
        double distance = 0.0;
        int thiefChases = 0;
        int thiefWon = 0;
        int policeChases = 0;
        int policeWon = 0;
    };

    static Totals Read(const game::Gameplay& session);
    static bool ChaseRunning(const game::Gameplay& session);
    void CloseSession();
    int CurrentCars();

    engine::Ref<game::Gameplay> session_;
    std::vector<double> playerPose_;
    Totals baseline_;
    Totals latest_;
    Totals closed_;
    bool sessionReady_ = false;
    bool creditsStartKnown_ = false;
    std::int64_t creditsStart_ = 0;
    std::int64_t creditsLatest_ = 0;
    bool creditsLatestKnown_ = false;
    double opponentLevel_ = 0.0;
    bool chaseRunning_ = false;
    std::string sessionMode_;
    double topSpeed_ = 0.0;
    double carSeconds_ = 0.0;
    int cars_ = 0;
    std::vector<engine::Ref<game::Car>> found_;
    std::optional<SessionReport::RaceResult> race_;
    std::optional<SessionReport::MultiplayerResult> multiplayer_;
    std::uint16_t embeddedRoomPort_ = 0;
    ChaseLedger chases_;
    StandStillWatch standStill_;
    std::size_t liveObjects_ = static_cast<std::size_t>(-1);
};

}  // namespace app
