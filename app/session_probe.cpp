/*
 * Gathers the figures of a run for its SessionReport. Sample is called once per frame and reads
 * the current Gameplay session, the cars and the chase and stand-still trackers; Fill writes what
 * has been gathered into a report. Session counters are kept as a baseline and a latest reading,
 * and when the session object changes, CloseSession moves their difference into a running sum. The
 * totals therefore span several sessions and leave out whatever a session already had when it was
 * first seen.
 */
#include "app/session_probe.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "game/ai/vehicle_thief_ai.hpp"
#include "game/core/app_const.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/gameplay/race_mode_rules.hpp"
#include "game/online/photon_manager.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/vehicle/car.hpp"

namespace app {
namespace {

// Calls `visit` with every active scene-root car of `scene`; returns how many there were.
template <class Visit>
int VisitCarsIn(const engine::Scene& scene, Visit visit) {
    int cars = 0;
    for (const engine::GameObject* root : scene.GetRootGameObjects()) {
        // Only the root object itself is asked for a Car; one on a child object is not found.
        if (game::Car* car = root->activeSelf() ? root->GetComponent<game::Car>() : nullptr) {
            visit(*car);
            ++cars;
        }
    }
    return cars;
}

template <class Visit>
int VisitCars(Visit visit) {
    int cars = 0;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        cars += VisitCarsIn(engine::SceneManager::GetSceneAt(i), visit);
    }
    // The persistent scene is visited on its own, after the scenes reached by index.
    return cars + VisitCarsIn(engine::SceneManager::DontDestroyOnLoadScene(), visit);
}

}  // namespace

SessionProbe::Totals SessionProbe::Read(const game::Gameplay& session) {
    // The values are matched by position, so their order has to follow the fields of Totals.
    return {session.totalDistance, session.thief_mode_chase_count, session.thief_mode_won_count,
            session.police_mode_chase_count, session.police_mode_won_count};
}

// A chase begun and not yet counted: thief mode's police chase, or police mode's fleeing thief
// (which stays fleeing through its result screen until the result is counted).
bool SessionProbe::ChaseRunning(const game::Gameplay& session) {
    if (session.gameMode == game::AppConst::GameMode::Thief) {
        return session.thiefModeState == game::Gameplay::ThiefModeState::Chase;
    }
    if (session.gameMode == game::AppConst::GameMode::Police) {
        // The thief, or its AI component, may be absent between chases; either case counts as no
        // chase running.
        const game::Car* thief = session.thiefCar.Get();
        const game::VehicleThiefAI* ai =
            thief != nullptr ? thief->GetComponent<game::VehicleThiefAI>() : nullptr;
        return ai != nullptr && ai->thiefState == game::VehicleThiefAI::State::Escaping;
    }
    return false;
}

void SessionProbe::CloseSession() {
    chaseRunning_ = false;
    // Only growth since the baseline counts: a session first seen with 7 chases and last read with
    // 10 adds 3.
    closed_.distance += latest_.distance - baseline_.distance;
    closed_.thiefChases += latest_.thiefChases - baseline_.thiefChases;
    closed_.thiefWon += latest_.thiefWon - baseline_.thiefWon;
    closed_.policeChases += latest_.policeChases - baseline_.policeChases;
    closed_.policeWon += latest_.policeWon - baseline_.policeWon;
    // With both at zero the pending difference is zero too, so Fill does not count the closed
    // session twice.
    baseline_ = latest_ = Totals{};
}

void SessionProbe::Sample(double frameSeconds) {
    game::Gameplay* session = game::Gameplay::_instance();
    // A new session is noticed by its pointer. The old one's figures are closed from the last
    // reading, without touching the old object.
    if (session != session_.Get()) {
        CloseSession();
        session_ = session;
        if (session != nullptr) {
            // The first reading is also the baseline, so totals carried into the session are not
            // credited to this run.
            baseline_ = latest_ = Read(*session);
        }
    }
    sessionReady_ = session != nullptr &&
                    engine::SceneManager::GetSceneByName(game::AppConst::citySceneName).isLoaded();
    if (session != nullptr) {
        latest_ = Read(*session);
        opponentLevel_ = session->opponentLevel;
        chaseRunning_ = ChaseRunning(*session);
        sessionMode_ = game::AppConst::GameModeName(session->gameMode);
        if (session->gameSceneStarted) {
            // Widened before the addition, so the sum cannot overflow an int.
            creditsLatest_ = static_cast<std::int64_t>(session->currentCredits) + session->creditsAccum;
            creditsLatestKnown_ = true;
            // Taken once per run: a later session moves the end balance but leaves the start
            // balance alone.
            if (!creditsStartKnown_) {
                creditsStart_ = creditsLatest_;
                creditsStartKnown_ = true;
            }
        }
        // A negative index means there is no outcome yet. A later outcome replaces the stored one,
        // so the report holds the last race seen.
        if (const game::RaceOutcome& outcome = session->raceRules().outcome(); outcome.index >= 0) {
            SessionReport::RaceResult result;
            result.index = outcome.index;
            result.laps = outcome.laps;
            result.rank = outcome.rank;
            result.raceTimeSeconds = outcome.raceTime;
            result.bestLapSeconds = outcome.bestLap;
            result.creditsDelta = outcome.creditsDelta;
            result.overtakes = outcome.overtakes;
            result.level = outcome.level;
            result.fieldBestLapSeconds.assign(outcome.fieldBestLaps.begin(), outcome.fieldBestLaps.end());
            race_ = std::move(result);
        }
        const game::PhotonManager* rooms = session->photonManager.Get();
        // Outside multiplayer the previous figures stay as they are, so they survive a change of
        // mode or the end of the session.
        if (rooms != nullptr && session->gameMode == game::AppConst::GameMode::Multiplayer) {
            const game::PhotonManager::Figures f = rooms->figures();
            embeddedRoomPort_ = rooms->embeddedPort();
            multiplayer_ = SessionReport::MultiplayerResult{f.playersSeen, f.stateSent, f.stateReceived, f.replayErrorM,
                                                           f.remoteTravelM};
        }
        if (const game::Car* car = session->playerCar.Get()) {
            topSpeed_ = std::max(topSpeed_, static_cast<double>(car->speed()));
            const engine::Vector3 at = car->transform()->Position();
            playerPose_ = {at.x, at.y, at.z, car->transform()->EulerAngles().y};
        }
    }
    // Has to come before the stand-still sample, which works on the car list refreshed here.
    cars_ = CurrentCars();
    // Weights the car count by the frame's length: 5 cars during 0.02 s add 0.1 car-seconds.
    carSeconds_ += cars_ * frameSeconds;
    const double now = engine::Time::TimeAsDouble();
    chases_.Sample(session, now);
    const bool resultShown = session != nullptr && ChaseLedger::ShowsResult(*session);
    standStill_.Sample(found_, now, frameSeconds, resultShown);
}

void SessionProbe::Fill(SessionReport& report) const {
    // Adds the open session to a copy of the closed sum, so the probe is left unchanged and
    // sampling can go on afterwards.
    Totals sum = closed_;
    sum.distance += latest_.distance - baseline_.distance;
    sum.thiefChases += latest_.thiefChases - baseline_.thiefChases;
    sum.thiefWon += latest_.thiefWon - baseline_.thiefWon;
    sum.policeChases += latest_.policeChases - baseline_.policeChases;
    sum.policeWon += latest_.policeWon - baseline_.policeWon;
    report.distanceM = sum.distance;
    report.topSpeedMs = topSpeed_;
    report.playerPose = playerPose_;
    // Without a started session the balance is the stored one, unchanged by the run.
    const std::int64_t stored = creditsLatestKnown_ ? creditsLatest_ : game::PlayerPrefsObject::credits();
    report.creditsStart = creditsStartKnown_ ? creditsStart_ : stored;
    report.creditsEnd = stored;
    report.chases = sum.thiefChases;
    report.escapes = sum.thiefWon;
    // A counted chase that was not won is a capture: 5 chases with 3 won give 2. The police
    // figures below are derived in the same way.
    report.captures = sum.thiefChases - sum.thiefWon;
    report.thievesCaught = sum.policeWon;
    report.thievesEscaped = sum.policeChases - sum.policeWon;
    report.chaseRunning = chaseRunning_;
    report.opponentLevel = opponentLevel_;
    report.chasesBegun = chases_.begun();
    report.chasesEnded = chases_.ended();
    for (const ChaseLedger::Result& result : chases_.results()) {
        // Results are appended, not assigned, so the report should come in with an empty list.
        report.chaseResults.push_back({result.atSeconds, result.won});
    }
    report.chaseBeginSeconds = chases_.beginTimes();
    report.longestStandStillSeconds = standStill_.longestSeconds();
    report.longStandStillShare = standStill_.longSpellShare();
    report.race = race_;
    report.multiplayer = multiplayer_;
    report.cars = cars_;
    // The caller has to set wallSeconds before calling Fill. 600 car-seconds over 120 s give an
    // average of 5 cars; a zero duration gives 0 instead of a division by zero.
    report.carSecondsPerWallSecond = report.wallSeconds > 0.0 ? carSeconds_ / report.wallSeconds : 0.0;
}

int SessionProbe::CurrentCars() {
    // Walking all scenes every frame would be costly, so the list is rebuilt only when the number
    // of live objects changes. Otherwise the remembered cars are checked again, and one that was
    // switched off drops out of the count while staying in the list.
    if (engine::Object::LiveCount() != liveObjects_) {
        liveObjects_ = engine::Object::LiveCount();
        found_.clear();
        VisitCars([this](game::Car& car) { found_.emplace_back(&car); });
        return static_cast<int>(found_.size());
    }
    int cars = 0;
    for (const engine::Ref<game::Car>& ref : found_) {
        const game::Car* car = ref.Get();
        cars += car != nullptr && car->gameObject()->activeSelf() ? 1 : 0;
    }
    return cars;
}

int SessionProbe::CountCars() {
    // Walks the scenes afresh and leaves the remembered list alone; the visitor does nothing
    // because only the count is wanted.
    return VisitCars([](game::Car&) {});
}

void SessionProbe::LogCars() {
    VisitCars([](game::Car& car) {
        const engine::Vector3 p = car.transform()->Position();
        engine::LogInfo("run end: car '{}' at ({:.4f}, {:.4f}, {:.4f}) m, {:.4f} m/s", car.gameObject()->name, p.x,
                        p.y, p.z, car.speed());
    });
}

}  // namespace app
