#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// What one run of a session did, as `--report json` prints it. Counts a mode does not have
/// stay 0.
struct SessionReport {
    /// What the run played: the mode word ("thief", "police", ...), "test_ground" for `--car`
    /// without a mode, "menu" when it stayed in the start-up scene.
    std::string mode;
    /// Seed of the random generator.
    int seed = 0;
    /// Seconds of the run's clock (virtual headless, wall windowed).
    double simSeconds = 0.0;
    /// Wall-clock seconds the frames took.
    double wallSeconds = 0.0;
    /// Frames run.
    std::uint64_t frames = 0;
    /// Ground-plane distance the player's car drove in this run, metres.
    double distanceM = 0.0;
    /// Highest forward speed of the player's car, m/s.
    double topSpeedMs = 0.0;
    /// Credits balance when the session started and when the run ended.
    std::int64_t creditsStart = 0;
    /// See creditsStart.
    std::int64_t creditsEnd = 0;
    /// Thief mode: chases finished, of them escapes and captures.
    int chases = 0;
    /// See chases.
    int escapes = 0;
    /// See chases.
    int captures = 0;
    /// Police mode: thieves caught and thieves that got away.
    int thievesCaught = 0;
    /// See thievesCaught.
    int thievesEscaped = 0;
    /// A chase had begun and was not over when the run ended; it is in none of the counts above.
    bool chaseRunning = false;
    /// Both chase modes: chases that began and chases that ended in this run.
    int chasesBegun = 0;
    /// See chasesBegun.
    int chasesEnded = 0;
    /// The race run in challenge mode (`--race N`): its number, laps, the player's final rank
    /// (0 while unfinished), race time and best lap (s, 0 while unfinished), credits it paid
    /// and the player's overtakes.
    struct RaceResult {
        int index = 0;
        int laps = 0;
        int rank = 0;
        double raceTimeSeconds = 0.0;
        double bestLapSeconds = 0.0;
        std::int64_t creditsDelta = 0;
        int overtakes = 0;
        /// The opponents' level (0..1) and each opponent's best lap (s) when the player finished.
        double level = 0.0;
        std::vector<double> fieldBestLapSeconds;
    };
    /// Set when a race was run.
    std::optional<RaceResult> race;
    /// One booked chase result: its game time (s) and whether the player won (an escape in
    /// thief mode, a caught thief in police mode).
    struct ChaseResult {
        /// Game time of the booking, s.
        double atSeconds = 0.0;
        /// The player won.
        bool won = false;
    };
    /// Every booked result in order; as many as chases (thief) or thieves caught and escaped (police).
    std::vector<ChaseResult> chaseResults;
    /// Game times at which the chases began, s, in order.
    std::vector<double> chaseBeginSeconds;
    /// Longest time any car stayed within a few metres of one place outside result screens, s.
    double longestStandStillSeconds = 0.0;
    /// Share (0..1) of the time outside result screens in which some car had stood still for more than 10 s.
    double longStandStillShare = 0.0;
    /// The session's opponent level at the end, 0..1.
    double opponentLevel = 0.0;
    /// Cars alive at the end.
    int cars = 0;
    /// Sum over frames of cars alive × game seconds of the frame, per wall second.
    double carSecondsPerWallSecond = 0.0;
    /// Peak resident memory of the process, MiB.
    double peakRssMb = 0.0;
    /// Median wall time between presented frames (headless: of one pass of the frame loop), ms.
    double frameMsP50 = 0.0;
    /// 99th percentile of the same, ms.
    double frameMsP99 = 0.0;
    /// Longest of the same, ms.
    double frameMsMax = 0.0;
    /// Longest of the frames that streamed an outer district in or out, ms (0 when none did).
    double streamingFrameMsMax = 0.0;
    /// Outer districts loaded during the run (each completed load counts).
    int districtsLoaded = 0;
    /// Multiplayer figures: other players whose cars appeared, car states sent and received,
    /// and the mean distance (m) between each replayed car and its owner's pose predicted from
    /// the latest state.
    struct MultiplayerResult {
        int playersSeen = 0;
        std::uint64_t stateSent = 0;
        std::uint64_t stateReceived = 0;
        double replayErrorM = 0.0;
        double remoteTravelM = 0.0;
    };
    /// Set in multiplayer runs; adds players_seen, state_sent, state_received, replay_error_m,
    /// remote_travel_m (path length the other players' cars moved here, m).
    std::optional<MultiplayerResult> multiplayer;
    /// Pedestrians walking the city at the end of the run.
    int pedestrians = 0;
    /// The player's car at the last sample: x, y, z (m) and heading (degrees); empty without a car.
    std::vector<double> playerPose;

    /// The report as one line of JSON with the keys mode, seed, sim_seconds, wall_seconds,
    /// frames, distance_m, top_speed_ms, credits_start, credits_end, chases, escapes, captures,
    /// thieves_caught, thieves_escaped, chase_running, chases_begun, chases_ended, chase_begin_s,
    /// chase_results (objects with at_s and won), longest_stand_still_s, long_stand_still_share,
    /// opponent_level, cars, car_seconds_per_wall_second, peak_rss_mb, frame_ms_p50,
    /// frame_ms_p99, frame_ms_max, streaming_frame_ms_max, districts_loaded, pedestrians,
    /// player_pose (x, y, z, heading; null without a car), in that order.
    [[nodiscard]] std::string ToJson() const;

    /// Peak resident memory of this process so far, MiB (0 when the system does not say).
    static double PeakRssMegabytes();
};

}  // namespace app
