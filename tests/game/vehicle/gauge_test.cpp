/*
 * Checks that the gauge's needle and the HUD's fill bar follow the engine speed as a share of the
 * controller's maximum. The fixture hangs a needle under a dial on the HUD canvas, and the tests
 * step frames and measure how far the needle is from an expected angle. The needle eases towards
 * its target, so tests of the final angle must run enough frames first.
 */
#include "game/vehicle/gauge.hpp"

#include "engine/math/quaternion.hpp"
#include "tests/game/vehicle/hud_fixture.hpp"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

class GaugeTest : public HudWorld {
protected:
    void SetUp() override {
        HudWorld::SetUp();
        engine::GameObject* dial = MakeObject("Dial", canvas);
        needle = MakeObject("Needle", dial->transform())->transform();
        gauge = dial->AddComponent<Gauge>();
        gauge->gameplay = session;
        gauge->arrow = needle;
    }

    // Degrees between the needle and a Z rotation of `degrees`.
    [[nodiscard]] float NeedleOffFrom(float degrees) const {
        // The angle has no sign, so being 5 degrees to either side gives the same result.
        return engine::Quaternion::Angle(needle->LocalRotation(),
                                         engine::Quaternion::Euler(0.0f, 0.0f, degrees));
    }

    engine::Transform* needle = nullptr;
    Gauge* gauge = nullptr;
};

TEST_F(GaugeTest, NeedleRestsAtTheStartAngleWithoutAPlayerCar) {
    Step(30);
    EXPECT_LT(NeedleOffFrom(165.0f), 0.01f) << "angleOffset + fromAngle";
}

// The fill is 800 divided by the maximum, capped at 1, and the needle stands at 165 minus 240
// times the fill. A maximum of 1600 gives 0.5 and 45 degrees; 500 would give 1.6, so it is capped
// and the needle stops at -75.
struct EngineCase {
    const char* name;
    float maxDriveForce;  // the top of the engine scale; the idle engine runs at 800 rpm
    float fill;
    float needleAngle;  // degrees
};

class GaugeScale : public GaugeTest, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(GaugeScale, FillAndNeedleFollowTheEngineSpeedAndPinAtTheTop) {
    const EngineCase& c = GetParam();
    Car* car = MakePlayerCar();
    ASSERT_TRUE(controller->SetMaxDriveForce(c.maxDriveForce));
    HUD* bar = MakeHud(HUD::Type::RPMGauge);
    Step(3);
    ASSERT_EQ(car->engineRPM(), 800.0f);
    EXPECT_FLOAT_EQ(ImageOf(*bar).fillAmount, c.fill);

    // The bar is right after a few frames, but the needle needs these extra ones to close its gap.
    Step(180);
    EXPECT_LT(NeedleOffFrom(c.needleAngle), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, GaugeScale,
                         ::testing::Values(EngineCase{"AboveTheTop", 500.0f, 1.0f, -75.0f},
                                           EngineCase{"Half", 1600.0f, 0.5f, 45.0f},
                                           EngineCase{"Low", 8000.0f, 0.1f, 141.0f}),
                         [](const ::testing::TestParamInfo<EngineCase>& info) { return info.param.name; });

TEST_F(GaugeTest, NeedleEasesTowardsTheTargetAtTheSlerpRate) {
    MakePlayerCar();
    ASSERT_TRUE(controller->SetMaxDriveForce(1600.0f));
    Step();
    EXPECT_LT(NeedleOffFrom(165.0f), 0.01f) << "the first frame has no frame time";
    // One step covers a sixth of the gap between 165 and 45 degrees, which is 20 of 120, and so
    // leaves 100.
    Step();
    EXPECT_NEAR(NeedleOffFrom(45.0f), 100.0f, 0.5f)
        << "10 per second over 1/60 s: a sixth of the 120 degrees";
}

}  // namespace
}  // namespace game::testing
