#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/ai/vehicle_thief_ai.hpp"
#include "game/core/game_scene.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/gameplay/staminia_bar.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/settings/game_settings_json.hpp"
#include "game/ui/alpha_transition.hpp"
#include "game/ui/radar.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/vehicle_health.hpp"
#include "tests/content/game_session_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using engine::Quaternion;
using engine::Vector3;
using game::Car;
using game::Gameplay;
using ThiefState = game::VehicleThiefAI::State;

// Class C police car of the catalogue, unlocked from the start.
constexpr const char* kPlayerCarName = "PatrolCompact";
// Store keys of the two police counters (each ends with one blank).
constexpr const char* kChaseCountKey = "police_mode_chase_count ";
constexpr const char* kWonCountKey = "police_mode_won_count ";
constexpr int kFps = 60;

// The game scene in police mode as the garage loads it, with the game's city, catalogue, car
// templates, AIs and physics; the first police car of the catalogue (class C) is the player's.
class PoliceModeScenarioTest : public content::testing::GameSessionTest {
protected:
    PoliceModeScenarioTest() : GameSessionTest(Seeded()) {}

    void SetUp() override {
        GameSessionTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadSession(game::AppConst::GameMode::Police, kPlayerCarName));
        ASSERT_NE(session->thiefCar.Get(), nullptr);
    }

    static content::testing::GameSessionOptions Seeded() {
        content::testing::GameSessionOptions options;
        options.seed = 7;
        return options;
    }

    [[nodiscard]] Car& Thief() const { return *session->thiefCar; }
    [[nodiscard]] game::VehicleThiefAI& ThiefAI() const {
        return *session->thiefCar->GetComponent<game::VehicleThiefAI>();
    }
    [[nodiscard]] float ThiefHealth() const { return Thief().health->currentNormalizedHealth(); }

    // Puts the player's car 7 m behind the thief, driving at it `closing` m/s faster than the
    // thief moves, and runs until the thief reports the contact (its phase or its health
    // changes) or 1.5 s pass; true on contact.
    bool RamFromBehind(float closing) {
        Vector3 forward = Thief().transform()->Forward();
        forward.y = 0.0f;
        forward = forward.Normalized();
        const Vector3 behind = Thief().transform()->Position() - forward * 7.0f;
        const Vector3 thiefVelocity = Thief().GetComponent<engine::Rigidbody>()->velocity();
        player->ResetCar({behind.x, behind.y + 0.05f, behind.z}, Quaternion::LookRotation(forward));
        player->GetComponent<engine::Rigidbody>()->SetVelocity(thiefVelocity + forward * closing);
        const ThiefState state = ThiefAI().thiefState;
        const float health = ThiefHealth();
        return UpdateUntil(kFps * 3 / 2,
                           [&] { return ThiefAI().thiefState != state || ThiefHealth() < health; });
    }

    // Stops the player's car where it is.
    void Park() { player->ResetCar(player->transform()->Position(), player->transform()->Rotation()); }

    // Runs until a new thief in its first phase has replaced `previous`; true when it came.
    bool AwaitNextThief(const engine::Ref<Car>& previous) {
        return UpdateUntil(kFps * 6, [&] {
            const Car* next = session->thiefCar.Get();
            return next != nullptr && next != previous.Get() &&
                   ThiefAI().thiefState == ThiefState::FindPolice;
        });
    }

    // Saves the session and reads the counters and the thief level back from the store.
    void ExpectStored(int chases, int won, bool lastWon) {
        session->SavePlayerPrefs();
        EXPECT_EQ(game::PlayerPrefsHelper::GetInt(kChaseCountKey, -1), chases);
        EXPECT_EQ(game::PlayerPrefsHelper::GetInt(kWonCountKey, -1), won);
        const auto level =
            game::PlayerPrefsHelper::GetObject<game::GameSettings::GameLevel>(Gameplay::thiefGameLevelKey);
        ASSERT_TRUE(level.has_value());
        EXPECT_EQ(level->level, "0.15");
        EXPECT_EQ(level->won, lastWon);
    }
};

TEST_F(PoliceModeScenarioTest, RammingStartsTheChaseAndRepeatedRamsCatchTheThief) {
    // The thief sets off towards the player and knows the player's car once it has aimed.
    Step(kFps / 2);
    EXPECT_EQ(ThiefAI().thiefState, ThiefState::FindPolice);
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        started = RamFromBehind(15.0f) && ThiefAI().thiefState == ThiefState::Escaping;
    }
    ASSERT_TRUE(started);
    EXPECT_TRUE(session->thiefStaminiaBar->gameObject()->activeSelf());
    EXPECT_TRUE(session->radar->gameObject()->activeSelf());

    const engine::Ref<Car> caught = session->thiefCar;
    game::AlphaTransition& splash = *session->thiefCatchedSplashScreen;
    int hits = 0;
    for (int attempt = 0; attempt < 40 && !splash.gameObject()->activeSelf(); ++attempt) {
        const float before = ThiefHealth();
        if (RamFromBehind(20.0f)) {
            ++hits;
            EXPECT_LT(ThiefHealth(), before);
            EXPECT_FLOAT_EQ(session->thiefStaminiaBar->value(), ThiefHealth());
        }
    }
    ASSERT_TRUE(splash.gameObject()->activeSelf())
        << "health left " << ThiefHealth() << " after " << hits << " hits";
    EXPECT_FLOAT_EQ(ThiefHealth(), 0.0f);
    EXPECT_GE(hits, 2) << "one ram never empties a full bar below 118 m/s";
    EXPECT_FALSE(session->thiefEscapedSplashScreen->gameObject()->activeSelf());

    Park();
    ASSERT_TRUE(AwaitNextThief(caught));
    EXPECT_EQ(session->police_mode_chase_count, 1);
    EXPECT_EQ(session->police_mode_won_count, 1);
    EXPECT_NEAR(session->opponentLevel, 0.2f, 1e-5f);
    EXPECT_FALSE(session->thiefStaminiaBar->gameObject()->activeSelf());
    ExpectStored(1, 1, true);
}

TEST_F(PoliceModeScenarioTest, AThiefLeftAloneEscapes) {
    Step(kFps / 2);
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        started = RamFromBehind(10.0f) && ThiefAI().thiefState == ThiefState::Escaping;
    }
    ASSERT_TRUE(started);
    Park();

    const engine::Ref<Car> escaped = session->thiefCar;
    game::AlphaTransition& splash = *session->thiefEscapedSplashScreen;
    ASSERT_TRUE(UpdateUntil(kFps * 120, [&] { return splash.gameObject()->activeSelf(); }))
        << "thief still " << (Thief().transform()->Position() - player->transform()->Position()).Magnitude()
        << " m away";
    EXPECT_GT(ThiefHealth(), 0.0f);
    EXPECT_FALSE(session->thiefCatchedSplashScreen->gameObject()->activeSelf());

    ASSERT_TRUE(AwaitNextThief(escaped));
    EXPECT_EQ(session->police_mode_chase_count, 1);
    EXPECT_EQ(session->police_mode_won_count, 0);
    EXPECT_NEAR(session->opponentLevel, 0.1f, 1e-5f);
    ExpectStored(1, 0, false);
}

}  // namespace
