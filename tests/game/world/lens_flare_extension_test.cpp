/*
 * Checks how LensFlareExtension sets a glow's brightness from its distance to the main camera. The
 * fixture lets the flare take the configured brightness as its maximum, then a test moves the
 * lamp, steps one frame and reads the glow.
 */
#include "game/world/lens_flare_extension.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using engine::Vector3;

// The main camera at the origin looking north, far clip 1000 m; a flare configured at
// brightness 3 with minBrightness 1, so diff = 2.
class LensFlareExtensionTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::GameObject* eye = MakeObject("Main Camera");
        eye->tag = "MainCamera";
        eye->AddComponent<engine::Camera>()->farClipPlane = 1000.0f;
        engine::GameObject* lamp = MakeObject("Lamp");
        glow = lamp->AddComponent<engine::GlowSprite>();
        // Must be set before the step below: the flare takes this 3 as its maximum, and later
        // frames overwrite the glow's own value.
        glow->brightness = 3.0f;
        flare = lamp->AddComponent<LensFlareExtension>();
        Step();
    }

    float BrightnessAt(Vector3 at) {
        glow->transform()->SetPosition(at);
        Step();
        return glow->brightness;
    }

    engine::GlowSprite* glow = nullptr;
    LensFlareExtension* flare = nullptr;
};

TEST_F(LensFlareExtensionTest, TheDefaultCurveRisesFromHalfTheFarClipToAFifth) {
    ASSERT_EQ(flare->maxBrightness(), 3.0f);
    struct Case {
        float distance;
        float brightness;
    };
    // The far clip is 1000 m, so the curve runs from 500 m to 200 m and peaks at 0.5. Brightness
    // is minimum + diff * curve: 1 + 2 * 0.5 = 2 from 200 m inwards, and 1 + 2 * 0.25 = 1.5 at 350
    // m, halfway.
    const Case cases[] = {{900.0f, 1.0f}, {500.0f, 1.0f}, {350.0f, 1.5f},
                          {200.0f, 2.0f}, {50.0f, 2.0f},  {0.0f, 2.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(BrightnessAt({0.0f, 0.0f, c.distance}), c.brightness, 1e-4f) << c.distance << " m";
    }
}

TEST_F(LensFlareExtensionTest, BeyondTheFarClipOrBehindTheCameraTheLastValueStays) {
    ASSERT_NEAR(BrightnessAt({0.0f, 0.0f, 350.0f}), 1.5f, 1e-4f);
    EXPECT_NEAR(BrightnessAt({0.0f, 0.0f, 1200.0f}), 1.5f, 1e-4f);
    EXPECT_NEAR(BrightnessAt({0.0f, 0.0f, -100.0f}), 1.5f, 1e-4f);
    // The value is the squared distance, 100 * 100. It is updated even though the brightness was
    // left alone.
    EXPECT_NEAR(flare->sqrtDistance(), 10000.0f, 1e-2f);
}

// 3 - 4 would give a negative diff; the minimum itself is used as diff instead, so the near value
// is 4 + 0.5 * 4 = 6.
TEST_F(LensFlareExtensionTest, AMinimumAboveTheConfiguredBrightnessHoldsTheMinimum) {
    flare->minBrightness = 4.0f;
    EXPECT_NEAR(BrightnessAt({0.0f, 0.0f, 50.0f}), 4.0f + 0.5f * 4.0f, 1e-4f);
}

TEST_F(LensFlareExtensionTest, AFlareShownOnlyWhenSeenStaysPutWhileItsPoleIsNotDrawn) {
    for (const bool withPole : {false, true}) {
        SCOPED_TRACE(withPole ? "pole never drawn headless" : "no pole");
        engine::GameObject* pole = MakeObject("Pole");
        if (withPole) {
            pole->AddComponent<engine::MeshRenderer>();
        }
        engine::GameObject* lamp = engine::GameObject::Create("Lamp", pole->transform());
        auto* lampGlow = lamp->AddComponent<engine::GlowSprite>();
        lampGlow->brightness = 3.0f;
        lamp->AddComponent<LensFlareExtension>()->onlyWhenSeen = true;
        pole->transform()->SetPosition({0.0f, 0.0f, 350.0f});
        Step(3);
        // At 350 m an active flare would have written 1.5, so the configured 3 shows that nothing
        // was written, with or without a renderer on the pole.
        EXPECT_EQ(lampGlow->brightness, 3.0f);
    }
}

}  // namespace
}  // namespace game::testing
