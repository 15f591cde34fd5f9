/*
 * Turns the figures of one run into a single line of JSON and asks the system for the process's
 * peak memory. The serializer only reads the struct: it copies the fields into a JSON object,
 * rounding the floating-point ones on the way, then dumps it. The memory query is static and
 * separate, so its result is printed only if a caller has stored it in the struct.
 */
#include "app/session_report.hpp"

#include <sys/resource.h>

#include <cmath>
#include <nlohmann/json.hpp>

namespace app {
namespace {

// Rounded to `decimals` places so the figures read cleanly and compare exactly between runs.
double Rounded(double value, int decimals) {
    // Scales up, rounds to a whole number with halves going away from zero, and scales back:
    // 12.3456 at 2 places becomes 1234.56, then 1235, then 12.35.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

}  // namespace

std::string SessionReport::ToJson() const {
    // The ordered variant keeps keys in insertion order, where the plain json type would sort
    // them, so moving a statement below moves its key in the output.
    nlohmann::ordered_json report;
    report["mode"] = mode;
    report["seed"] = seed;
    report["sim_seconds"] = Rounded(simSeconds, 6);
    report["wall_seconds"] = Rounded(wallSeconds, 3);
    report["frames"] = frames;
    report["distance_m"] = Rounded(distanceM, 3);
    report["top_speed_ms"] = Rounded(topSpeedMs, 3);
    report["credits_start"] = creditsStart;
    report["credits_end"] = creditsEnd;
    report["chases"] = chases;
    report["escapes"] = escapes;
    report["captures"] = captures;
    report["thieves_caught"] = thievesCaught;
    report["thieves_escaped"] = thievesEscaped;
    report["chase_running"] = chaseRunning;
    report["chases_begun"] = chasesBegun;
    report["chases_ended"] = chasesEnded;
    // Made an array explicitly: a default-constructed value is null, so a run without chases would
    // print null instead of [].
    nlohmann::ordered_json begins = nlohmann::ordered_json::array();
    for (const double at : chaseBeginSeconds) {
        begins.push_back(Rounded(at, 2));
    }
    report["chase_begin_s"] = std::move(begins);
    nlohmann::ordered_json results = nlohmann::ordered_json::array();
    for (const ChaseResult& result : chaseResults) {
        results.push_back({{"at_s", Rounded(result.atSeconds, 2)}, {"won", result.won}});
    }
    report["chase_results"] = std::move(results);
    report["longest_stand_still_s"] = Rounded(longestStandStillSeconds, 2);
    report["long_stand_still_share"] = Rounded(longStandStillShare, 4);
    report["opponent_level"] = Rounded(opponentLevel, 4);
    report["cars"] = cars;
    report["car_seconds_per_wall_second"] = Rounded(carSecondsPerWallSecond, 1);
    // The whole key is left out when no race is set, so a reader must test for it.
    if (race) {
        report["race"] = {{"index", race->index},
                          {"laps", race->laps},
                          {"rank", race->rank},
                          {"race_time_s", Rounded(race->raceTimeSeconds, 3)},
                          {"best_lap_s", Rounded(race->bestLapSeconds, 3)},
                          {"credits_delta", race->creditsDelta},
                          {"overtakes", race->overtakes}};
        nlohmann::ordered_json field = nlohmann::ordered_json::array();
        for (const double lap : race->fieldBestLapSeconds) {
            field.push_back(Rounded(lap, 3));
        }
        report["race"]["level"] = Rounded(race->level, 2);
        report["race"]["field_best_laps_s"] = std::move(field);
    }
    report["peak_rss_mb"] = Rounded(peakRssMb, 1);
    report["frame_ms_p50"] = Rounded(frameMsP50, 2);
    report["frame_ms_p99"] = Rounded(frameMsP99, 2);
    report["frame_ms_max"] = Rounded(frameMsMax, 2);
    report["streaming_frame_ms_max"] = Rounded(streamingFrameMsMax, 2);
    report["districts_loaded"] = districtsLoaded;
    // Unlike the race figures, these go straight into the top-level object, and are absent while
    // the optional is unset.
    if (multiplayer) {
        report["players_seen"] = multiplayer->playersSeen;
        report["state_sent"] = multiplayer->stateSent;
        report["state_received"] = multiplayer->stateReceived;
        report["replay_error_m"] = Rounded(multiplayer->replayErrorM, 3);
        report["remote_travel_m"] = Rounded(multiplayer->remoteTravelM, 1);
    }
    report["pedestrians"] = pedestrians;
    if (playerPose.empty()) {
        report["player_pose"] = nullptr;
    } else {
        nlohmann::ordered_json pose = nlohmann::ordered_json::array();
        for (const double v : playerPose) {
            pose.push_back(Rounded(v, 4));
        }
        report["player_pose"] = std::move(pose);
    }
    // Without an indent argument dump writes no line breaks; it throws if a string such as the
    // mode is not valid UTF-8.
    return report.dump();
}

// Reads a high-water mark, so the figure does not fall when memory is freed; 262144 KiB gives
// 256.0.
double SessionReport::PeakRssMegabytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0.0;
    }
    // Linux reports ru_maxrss in KiB.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace app
