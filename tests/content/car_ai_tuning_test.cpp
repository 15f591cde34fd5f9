/*
 * Checks how AI driving settings get from JSON into the drivers of the game's cars. The first
 * tests parse single blocks and a small car file written to a temporary folder, covering rejection
 * and the merging of class and row values. The fixture then registers the real content and keeps
 * the tunings read from the default cars.json, so a test can compare a loaded template with the
 * data for the same car name. The last test instantiates cars and steps the world, following
 * values set on a driver through to its vehicle controller.
 */
#include "content/car_ai_tuning.hpp"

#include "content/car_templates.hpp"
#include "content/content_registry.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/math/animation_curve.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_network_test_ai.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/ai/vehicle_race_driver_ai.hpp"
#include "game/ai/vehicle_thief_ai.hpp"
#include "game/core/app_manager.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/vehicle/car.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using content::CarAiTuning;
using nlohmann::json;

// Parses a block and reads the values back through optionals, so the has_value assertion has to
// stop the test before the first dereference. The curve is the exception: it is a plain list of
// keys, checked by its size.
TEST(CarAiTuningTest, ReadsAFullBlock) {
    std::string error;
    const auto tuning = CarAiTuning::FromJson(
        json::parse(R"({"speedAngleCurve": [[0, 1], [0.5, 0.2], [1, 0]], "maxBrakeDistance": 120,
                        "agentMaxOffset": 18, "minCurveSpeed": 7, "speedFreeGas": 1.5, "brakingSpeedAccum": 0.4,
                        "brakingTireSleepThreshold": 1.3, "overrideControllerSetup": true,
                        "patrolMaxSpeed": 12, "patrolCircuitPathDistance": 150})"),
        error);
    ASSERT_TRUE(tuning.has_value()) << error;
    EXPECT_EQ(tuning->speedAngleCurve.size(), 3u);
    EXPECT_FLOAT_EQ(*tuning->maxBrakeDistance, 120.0f);
    EXPECT_FLOAT_EQ(*tuning->brakingTireSleepThreshold, 1.3f);
    EXPECT_TRUE(*tuning->overrideControllerSetup);
    EXPECT_FLOAT_EQ(*tuning->patrolCircuitPathDistance, 150.0f);
    // The curve runs straight between its keys.
    const engine::AnimationCurve curve = tuning->Curve();
    // A quarter of the way lies midway between the keys (0, 1) and (0.5, 0.2), giving (1 + 0.2) /
    // 2 = 0.6. Likewise 0.75 lies midway between 0.2 and 0, giving 0.1.
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.6f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(0.75f), 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 0.0f);
}

TEST(CarAiTuningTest, RejectsABadBlockWholeWithTheReason) {
    const struct {
        const char* block;
        const char* reason;
    } cases[] = {
        {R"([1, 2])", "not an object"},
        {R"({"maxBrakeDistance": "far"})", "maxBrakeDistance"},
        {R"({"minCurveSpeed": -1})", "minCurveSpeed"},
        {R"({"brakingTireSleepThreshold": 0})", "brakingTireSleepThreshold"},
        {R"({"patrolCircuitPathDistance": 0})", "patrolCircuitPathDistance"},
        {R"({"overrideControllerSetup": 1})", "overrideControllerSetup"},
        {R"({"speedAngleCurve": [[0, 1]]})", "speedAngleCurve"},
        {R"({"speedAngleCurve": [[0, 1], [0.5, 0.4], [0.4, 0.2]]})", "speedAngleCurve"},
        {R"({"speedAngleCurve": [[0, 1], [1, 1.5]]})", "speedAngleCurve"},
        {R"({"speedAngleCurve": [[0, 1], [1]]})", "speedAngleCurve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        std::string error;
        EXPECT_FALSE(CarAiTuning::FromJson(json::parse(c.block), error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Merging happens per field. Fast takes 180 from class A but replaces 6.5 with its own 8, while
// Plain keeps 6.5. Middle ends up without a brake distance because the -3 of class B is refused,
// and Odd loses its own block but still has the 180 of class A.
TEST(CarAiTuningTest, TheClassBlockIsRefinedByTheRowAndBadBlocksAreLeftOut) {
    const TempDir folder;
    const auto file = folder.Write("cars.json", R"({
        "ai": {"A": {"maxBrakeDistance": 180, "minCurveSpeed": 6.5}, "B": {"maxBrakeDistance": -3}},
        "cars": [
            {"name": "Fast", "class": "A", "ai": {"minCurveSpeed": 8}},
            {"name": "Plain", "class": "A"},
            {"name": "Middle", "class": "B"},
            {"name": "Odd", "class": "A", "ai": {"speedFreeGas": "lots"}}
        ]})");
    const std::vector<content::CarTuning> tunings = content::LoadCarTunings(file).cars;
    ASSERT_EQ(tunings.size(), 4u);
    EXPECT_FLOAT_EQ(*tunings[0].ai.maxBrakeDistance, 180.0f);
    EXPECT_FLOAT_EQ(*tunings[0].ai.minCurveSpeed, 8.0f);
    EXPECT_FLOAT_EQ(*tunings[1].ai.minCurveSpeed, 6.5f);
    EXPECT_FALSE(tunings[2].ai.maxBrakeDistance.has_value()) << "the bad class block is left out";
    EXPECT_FLOAT_EQ(*tunings[3].ai.maxBrakeDistance, 180.0f) << "a bad row block keeps the class values";
    EXPECT_FALSE(tunings[3].ai.speedFreeGas.has_value());
}

// The game's car templates over an in-memory store on a running physics world.
class CarTemplateAiTest : public TestWorld {
protected:
    // The world comes first because runtime() is needed to add the physics system. That system is
    // handed over as a raw pointer and stays owned by the fixture. The in-memory store is in place
    // before the content is registered, so preferences used from then on go there.
    void SetUp() override {
        TestWorld::SetUp();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        game::PlayerPrefsObject::Reset();
        physics_ = std::make_unique<engine::PhysicsSystem>();
        runtime().AddSystem(physics_.get());
        content::RegisterContent(content::ContentOptions{});
        for (const content::CarTuning& tuning :
             content::LoadCarTunings(content::ContentOptions::DefaultDataDir() / "cars.json").cars) {
            tunings_.push_back(tuning);
        }
    }
    // Physics is released after the world is torn down, since the runtime was given a plain
    // pointer to it. The global state that SetUp replaced is cleared too, so that it does not
    // carry over into the next test.
    void TearDown() override {
        game::GameSettings::DestroyInstance();
        TestWorld::TearDown();
        physics_.reset();
        game::AppManager::Reset();
        game::PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }

    // Returns a pointer into tunings_, valid as long as that vector is not changed, or null when
    // no row has the name. With duplicate names the first row wins.
    [[nodiscard]] const content::CarTuning* TuningOf(const std::string& name) const {
        for (const content::CarTuning& tuning : tunings_) {
            if (tuning.name == name) {
                return &tuning;
            }
        }
        return nullptr;
    }

    static const game::Car* Template(const std::string& name) {
        return engine::Resources::Load<game::Car>(game::GameSettings::GetCarResourcePath(name));
    }

    std::vector<content::CarTuning> tunings_;

private:
    std::unique_ptr<engine::PhysicsSystem> physics_;
};

// Compares the four drivers on each template with the merged tuning of the same name. The fixed
// count of 13 makes the test fail when a car is added or dropped, and also keeps the loop from
// passing on an empty list.
TEST_F(CarTemplateAiTest, EveryDriverOfEveryCarTakesItsClassSettings) {
    ASSERT_EQ(game::GameSettings::GetCarSettings().size(), 13u);
    for (const auto& setting : game::GameSettings::GetCarSettings()) {
        SCOPED_TRACE(setting->name);
        const content::CarTuning* tuning = TuningOf(setting->name);
        ASSERT_NE(tuning, nullptr);
        ASSERT_TRUE(tuning->ai.maxBrakeDistance.has_value() && tuning->ai.speedAngleCurve.size() >= 2);
        const engine::AnimationCurve curve = tuning->ai.Curve();
        const game::Car* car = Template(setting->name);
        ASSERT_NE(car, nullptr);
        const auto* controller = car->GetComponent<engine::VehicleController>();
        // The order matters: the loop below treats the first three entries as role drivers, so the
        // network test driver has to stay last.
        const std::vector<const game::VehicleAI*> drivers = {
            car->GetComponent<game::VehiclePoliceAI>(), car->GetComponent<game::VehicleThiefAI>(),
            car->GetComponent<game::VehicleRaceDriverAI>(), car->GetComponent<game::VehicleNetworkTestAI>()};
        for (std::size_t d = 0; d < drivers.size(); ++d) {
            const game::VehicleAI* ai = drivers[d];
            ASSERT_NE(ai, nullptr);
            EXPECT_FLOAT_EQ(ai->maxBrakeDistance, *tuning->ai.maxBrakeDistance);
            EXPECT_FLOAT_EQ(ai->minCurveSpeed, *tuning->ai.minCurveSpeed);
            EXPECT_FLOAT_EQ(ai->speedAngleCurve.Evaluate(0.2f), curve.Evaluate(0.2f));
            // Only the role drivers hand the modes' opponent levels to the controller; the
            // network test driver stays on the player's car and leaves its handling alone.
            const bool roleDriver = d < 3;
            EXPECT_EQ(ai->overrideControllerSetup, roleDriver);
            if (roleDriver) {
                // The template's driver starts with the controller's own handling, so handing it
                // over changes nothing until a mode sets another level.
                EXPECT_FLOAT_EQ(ai->tireFriction, controller->tireFriction);
                EXPECT_FLOAT_EQ(ai->antiRoll, controller->antiRoll);
                EXPECT_EQ(ai->aids, controller->aids);
            }
        }
        EXPECT_FLOAT_EQ(car->GetComponent<game::VehicleThiefAI>()->patrolCircuitPathDistance,
                        *tuning->ai.patrolCircuitPathDistance);
    }
}

// A role copy carries the drivers of the other roles until the end of its first frame; they
// must not overwrite the handling and aids that the remaining driver copies with the mode's level.
TEST_F(CarTemplateAiTest, TheOpponentLevelReachesTheControllerInEveryRole) {
    const struct {
        game::Car::Mode mode;
        const char* car;
    } cases[] = {{game::Car::Mode::Police, "InterceptorGT"},
                 {game::Car::Mode::Thief, "Hatchback"},
                 {game::Car::Mode::Race, "SportCoupe"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.car);
        game::Car* car = game::Car::InstantiateCar(Template(c.car), c.mode);
        ASSERT_NE(car, nullptr);
        // The first two branches need the cast to the common base, because pointers to two
        // different driver classes have no common type in a conditional expression.
        game::VehicleAI* ai = c.mode == game::Car::Mode::Police
                                  ? static_cast<game::VehicleAI*>(car->GetComponent<game::VehiclePoliceAI>())
                              : c.mode == game::Car::Mode::Thief
                                  ? static_cast<game::VehicleAI*>(car->GetComponent<game::VehicleThiefAI>())
                                  : car->GetComponent<game::VehicleRaceDriverAI>();
        ASSERT_NE(ai, nullptr);
        // Set before the first step, and compared after it with what the controller holds.
        ai->tireFriction = 2.25f;
        ai->forceCurveShape = 0.9f;
        ai->aids.brakeAssist = false;
        ai->aids.steeringAssistRatio = 0.2f;
        // The second frame runs after the drivers of the other roles are gone, so the checks cover
        // both the frame they share and one with the remaining driver alone.
        Step(2);
        const auto* controller = car->GetComponent<engine::VehicleController>();
        EXPECT_FLOAT_EQ(controller->tireFriction, 2.25f);
        EXPECT_FLOAT_EQ(controller->forceCurveShape, 0.9f);
        EXPECT_FALSE(controller->aids.brakeAssist);
        EXPECT_FLOAT_EQ(controller->aids.steeringAssistRatio, 0.2f);
        // Not touched by this test, so it shows that changing two of the aids leaves this one on.
        EXPECT_TRUE(controller->aids.tractionControl);
    }
}

}  // namespace
