#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/spline/spline.hpp"
#include "engine/ui/image.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/core/game_scene.hpp"
#include "game/gameplay/barricade.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/settings/game_settings_json.hpp"
#include "game/ui/fade.hpp"
#include "game/vehicle/car.hpp"
#include "tests/content/game_session_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

using engine::Quaternion;
using engine::Vector3;
using game::Car;
using game::Gameplay;
using State = Gameplay::ThiefModeState;

// Class C civil car of the catalogue, unlocked from the start.
constexpr const char* kPlayerCarName = "Hatchback";
constexpr int kFps = 60;
constexpr float kDt = 1.0f / kFps;
// Beyond this ground distance from every police car the player is out of sight, m.
constexpr float kHidingDistance = 230.0f;

float GroundDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The game scene in thief mode as the garage loads it, with the game's city, catalogue, car
// templates, police AIs and physics; the first civil car of the catalogue (class C) is the
// player's.
class ThiefModeScenarioTest : public content::testing::GameSessionTest {
protected:
    void SetUp() override {
        GameSessionTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadSession(game::AppConst::GameMode::Thief, kPlayerCarName));
        ASSERT_EQ(session->policeCars.size(), 5u);
        ASSERT_FALSE(session->barricades.empty());
    }

    [[nodiscard]] Car& Police(std::size_t i) const { return *session->policeCars.at(i); }

    [[nodiscard]] float NearestPoliceDistance() const {
        float nearest = std::numeric_limits<float>::infinity();
        for (const auto& car : session->policeCars) {
            nearest = std::min(nearest,
                               GroundDistance(car->transform()->Position(), player->transform()->Position()));
        }
        return nearest;
    }

    // Puts the player's car at `position` facing `forward`, moving at `speed` m/s, then runs one frame.
    void DriveFrame(Vector3 position, Vector3 forward, float speed) {
        const Quaternion rotation = Quaternion::LookRotation(forward, Vector3::up);
        auto* body = player->GetComponent<engine::Rigidbody>();
        body->SetPosition(position);
        body->SetRotation(rotation);
        body->SetAngularVelocity(Vector3::zero);
        body->SetVelocity(forward * speed);
        player->transform()->SetPositionAndRotation(position, rotation);
        Step();
    }

    // The scripted player: follows `circuit` from `distance` metres in `direction` at `speed`.
    void Cruise(const engine::Spline& circuit, float& distance, int direction, float speed, int frames) {
        for (int f = 0; f < frames; ++f) {
            distance += static_cast<float>(direction) * speed * kDt;
            const float tf = circuit.DistanceToTF(distance);
            Vector3 forward = circuit.GetTangentWorld(tf) * static_cast<float>(direction);
            forward.y = 0.0f;
            DriveFrame(circuit.InterpolateWorld(tf) + Vector3{0.0f, 0.6f, 0.0f}, forward.Normalized(), speed);
        }
    }

    // The player touches police car `i` (its collision-enter report).
    void Touch(std::size_t i) {
        engine::Collision collision;
        collision.collider = player->GetComponentInChildren<engine::Collider>();
        collision.gameObject = collision.collider->gameObject();
        collision.transform = collision.collider->transform();
        Police(i).OnCollisionEnter(collision);
    }

    // Saves the session and reads the counters and the police level back from the store.
    void ExpectStored(int chases, int won, bool lastWon) {
        session->SavePlayerPrefs();
        EXPECT_EQ(game::PlayerPrefsHelper::GetInt("thief_mode_chase_count", -1), chases);
        EXPECT_EQ(game::PlayerPrefsHelper::GetInt("thief_mode_won_count", -1), won);
        const auto level =
            game::PlayerPrefsHelper::GetObject<game::GameSettings::GameLevel>("policeGameLevel");
        ASSERT_TRUE(level.has_value());
        EXPECT_EQ(level->level, "0.25");
        EXPECT_EQ(level->won, lastWon);
    }
};

TEST_F(ThiefModeScenarioTest, SpeedingPastAPatrolStartsAChaseAndThePoliceKeepUp) {
    Step(kFps);
    const game::VehiclePoliceAI& ai = *Police(0).GetComponent<game::VehiclePoliceAI>();
    ASSERT_EQ(ai.policeState, game::VehiclePoliceAI::State::Patrol);
    const engine::Spline& circuit = *ai.patrolCircuit;
    const int direction = ai.patrolCircuitDirection;
    // The player comes up on the circuit 60 m ahead of the patrol at 25 m/s (90 km/h).
    float distance = circuit.TFToDistance(ai.tf) + 60.0f * static_cast<float>(direction);
    bool infringed = false;
    for (int f = 0; f < 4 * kFps && session->thiefModeState == State::Free; ++f) {
        Cruise(circuit, distance, direction, 25.0f, 1);
        infringed = infringed || session->isInInfregement;
    }
    ASSERT_EQ(session->thiefModeState, State::Chase);
    EXPECT_TRUE(infringed);
    EXPECT_EQ(ai.policeState, game::VehiclePoliceAI::State::Chase);

    // Fleeing at 15 m/s along the circuit for 15 s, the player is run down by the patrol it
    // passed and never gets out of the pack's sight, so the escape timer never starts.
    const auto behind = [this] {
        return GroundDistance(Police(0).transform()->Position(), player->transform()->Position());
    };
    const float startGap = behind();
    float closestGap = startGap;
    float farthest = 0.0f;
    bool escapeTimerStarted = false;
    for (int f = 0; f < 15 * kFps; ++f) {
        Cruise(circuit, distance, direction, 15.0f, 1);
        closestGap = std::min(closestGap, behind());
        farthest = std::max(farthest, NearestPoliceDistance());
        escapeTimerStarted = escapeTimerStarted || session->timeToEscapeTimeout.has_value();
    }
    EXPECT_EQ(session->thiefModeState, State::Chase);
    EXPECT_LT(closestGap, startGap - 20.0f);
    EXPECT_LT(farthest, 150.0f) << "the pack fell back";
    EXPECT_FALSE(escapeTimerStarted);
}

TEST_F(ThiefModeScenarioTest, PoliceKeptInContactCatchThePlayer) {
    Step(kFps / 2);
    Touch(0);
    ASSERT_EQ(session->thiefModeState, State::Chase);
    session->creditsAccum = 5000;
    // Police car 0 pins the player's car from behind, so the two stay in contact.
    const Vector3 at = player->transform()->Position();
    Vector3 forward = player->transform()->Forward();
    forward.y = 0.0f;
    forward = forward.Normalized();
    float lowest = 100.0f;
    for (int f = 0; f < 10 * kFps && session->thiefModeState == State::Chase; ++f) {
        Police(0).ResetCar(at - forward * 4.0f, Quaternion::LookRotation(forward, Vector3::up));
        Police(0).GetComponent<engine::Rigidbody>()->SetVelocity(forward * 3.0f);
        DriveFrame(at, forward, 0.0f);
        if (session->thiefModeState == State::Chase) {
            lowest = std::min(lowest, session->currenthealth);
        }
    }
    ASSERT_EQ(session->thiefModeState, State::Free);
    const game::Barricade& barricade = *session->barricades.front();
    EXPECT_TRUE(barricade.gameObject()->activeSelf()) << "armed since the chase start";
    EXPECT_LT(lowest, 5.0f);
    EXPECT_FLOAT_EQ(session->currenthealth, 100.0f);
    EXPECT_FLOAT_EQ(session->policestaminaimage->fillAmount, 1.0f);
    EXPECT_FALSE(session->restoringAfterChase);
    EXPECT_TRUE(session->catchingPanel->gameObject()->activeSelf());

    // Three seconds later (fade-in, then 2 s) the loss is booked and the police step down.
    ASSERT_TRUE(UpdateUntil(4 * kFps, [this] { return session->thief_mode_chase_count == 1; }));
    EXPECT_EQ(session->creditsAccum, 5000 - 938);
    EXPECT_FALSE(barricade.gameObject()->activeSelf());
    EXPECT_FALSE(session->catchingPanel->gameObject()->activeSelf());
    EXPECT_EQ(session->thief_mode_won_count, 0);
    EXPECT_NEAR(session->opponentLevel, 0.2f, 1e-5f);
    ExpectStored(1, 0, false);
}

TEST_F(ThiefModeScenarioTest, HeldAgainstAPoliceCarAfterACaptureThePlayerIsCaughtOnce) {
    Step(kFps / 2);
    Touch(0);
    ASSERT_EQ(session->thiefModeState, State::Chase);
    session->creditsAccum = 5000;
    const Vector3 at = player->transform()->Position();
    Vector3 forward = player->transform()->Forward();
    forward.y = 0.0f;
    forward = forward.Normalized();
    // Police car 0 pins the player's car from behind through the capture and 15 s after it,
    // less than the 20 s after which touching a police car starts a new chase.
    int captureFrame = -1;
    for (int f = 0; f < 25 * kFps && (captureFrame < 0 || f < captureFrame + 15 * kFps); ++f) {
        Police(0).ResetCar(at - forward * 4.0f, Quaternion::LookRotation(forward, Vector3::up));
        Police(0).GetComponent<engine::Rigidbody>()->SetVelocity(forward * 3.0f);
        DriveFrame(at, forward, 0.0f);
        if (captureFrame < 0 && session->thiefModeState == State::Free) {
            captureFrame = f;
        }
    }
    ASSERT_GE(captureFrame, 0) << "never caught";
    EXPECT_EQ(session->thiefModeState, State::Free);
    EXPECT_EQ(session->thief_mode_chase_count, 1);
    EXPECT_EQ(session->thief_mode_won_count, 0);
    EXPECT_EQ(session->creditsAccum, 5000 - 938);
    EXPECT_NEAR(session->opponentLevel, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(session->currenthealth, 100.0f) << "contact outside the chase costs nothing";
    EXPECT_FALSE(session->catchingPanel->gameObject()->activeSelf());
}

TEST_F(ThiefModeScenarioTest, HidingLongEnoughEscapesAndRaisesThePoliceLevel) {
    Step(kFps / 2);
    Touch(0);
    ASSERT_EQ(session->thiefModeState, State::Chase);
    // The player hides at the spawn point farthest from the pack whenever a police car comes near.
    int moves = 0;
    for (int f = 0; f < 40 * kFps && session->thiefModeState == State::Chase; ++f) {
        if (NearestPoliceDistance() < kHidingDistance) {
            const engine::Transform* best = nullptr;
            float bestDistance = 0.0f;
            for (const auto& spawn : session->spawnPoints) {
                float nearest = std::numeric_limits<float>::infinity();
                for (const auto& car : session->policeCars) {
                    nearest =
                        std::min(nearest, GroundDistance(car->transform()->Position(), spawn->Position()));
                }
                if (nearest > bestDistance) {
                    best = spawn.Get();
                    bestDistance = nearest;
                }
            }
            ASSERT_NE(best, nullptr);
            player->ResetCar(best->Position() + Vector3{0.0f, 0.6f, 0.0f}, best->Rotation());
            ++moves;
        }
        Step();
    }
    ASSERT_EQ(session->thiefModeState, State::Free) << "moved " << moves << " times";
    EXPECT_GE(session->currentChaseElapsedTime, 20.0f - 0.1f);
    EXPECT_TRUE(session->restoringAfterChase);
    EXPECT_TRUE(session->escapingPanel->gameObject()->activeSelf());

    // 1500 + R(0.25 x 1500) x 1 for a class C car, booked 3 s after the escape (the hiding
    // moves have earned distance credits before).
    const int earned = session->creditsAccum;
    ASSERT_TRUE(UpdateUntil(4 * kFps, [this] { return session->thief_mode_chase_count == 1; }));
    EXPECT_EQ(session->creditsAccum - earned, 1875);
    EXPECT_EQ(session->thief_mode_won_count, 1);
    EXPECT_NEAR(session->opponentLevel, 0.3f, 1e-5f);
    EXPECT_NEAR(Police(0).GetComponent<game::VehiclePoliceAI>()->tireFriction, 1.45f, 1e-5f);
    ExpectStored(1, 1, true);
}

}  // namespace
