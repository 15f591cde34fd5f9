/*
 * Checks the radar, which shows in what direction tracked objects lie from a reference transform.
 * AddMarker copies an image for a target and returns a shared entry; on each step the target's
 * offset becomes a bearing, clamped to 90 degrees on either side, and the image is laid out on an
 * arc or along a strip. The radar exposes its latest bearing and offset as fields, so tests that
 * read them track one target at a time. An entry leaves through RemoveMarker, which keeps the
 * image, or when its target is destroyed, which takes the image along.
 */
#include "game/ui/radar.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float kEps = 1e-3f;
constexpr float kBaseWidth = 300.0f;
constexpr float kBaseHeight = 100.0f;
constexpr float kMarkerSize = 20.0f;

// A radar image (300 x 100, under a screen-sized rectangle) with a 20 x 20 marker template, and a reference
// at the origin looking along +Z.
class RadarTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The template is registered as a resource because the radar has to make copies of it; an
        // image built directly is refused in a later test.
        engine::Resources::Register("Test/RadarMarker", [](const engine::InstantiateContext&) {
            engine::Image* image = engine::UiFactory::CreateImage(nullptr, "RadarMarker");
            image->rectTransform()->sizeDelta = {kMarkerSize, kMarkerSize};
            return image->gameObject();
        });
        engine::RectTransform* hud = engine::UiFactory::CreateRect(nullptr, "Hud", 1280.0f, 720.0f);
        engine::RectTransform* rect =
            engine::UiFactory::CreateRect(hud->transform(), "Radar", kBaseWidth, kBaseHeight);
        rect->gameObject()->AddComponent<engine::RawImage>();
        radar = rect->gameObject()->AddComponent<Radar>();
        radar->markerTemplate = engine::Resources::Load<engine::Image>("Test/RadarMarker");
        reference = MakeObject("Reference")->transform();
        // With the reference set, bearings are taken from the origin; left empty, the radar would
        // use the main camera.
        radar->tr = reference;
    }

    // A tracked object at `position` with its marker.
    std::shared_ptr<Radar::RadarMarker> Track(Vector3 position) {
        engine::Transform* target = MakeObject("Target")->transform();
        target->SetPosition(position);
        // No image is passed, so the copy is made from markerTemplate.
        return radar->AddMarker(target);
    }

    Radar* radar = nullptr;
    engine::Transform* reference = nullptr;
};

struct BearingCase {
    const char* what;
    Vector3 position;
    float angle;  // expected clamped bearing, degrees
};

// Targets behind are clamped to their own side: (-1, 0, -50) lies at about -179 degrees and
// becomes -90. Straight behind counts as right. Height plays no part, so the target 40 up still
// gives -45.
const BearingCase kBearings[] = {
    {"ahead", {0.0f, 0.0f, 50.0f}, 0.0f},
    {"right", {50.0f, 0.0f, 0.0f}, 90.0f},
    {"ahead left, above", {-10.0f, 40.0f, 10.0f}, -45.0f},
    {"straight behind", {0.0f, 0.0f, -50.0f}, 90.0f},
    {"behind left", {-1.0f, 0.0f, -50.0f}, -90.0f},
    {"behind right", {1.0f, 0.0f, -50.0f}, 90.0f},
};

TEST_F(RadarTest, RadialLayoutPlacesByClampedBearingWithUpTowardsTheCentre) {
    for (const BearingCase& c : kBearings) {
        const auto entry = Track(c.position);
        Step();
        EXPECT_NEAR(radar->angleToTr, c.angle, kEps) << c.what;
        // The arc lies outside the radar image by the size of a marker: 100 + 20 = 120.
        const float radius = kBaseHeight + kMarkerSize;
        EXPECT_NEAR(radar->radius, radius, kEps) << c.what;
        engine::RectTransform* rect = entry->marker->rectTransform();
        const float rad = c.angle * 3.14159265f / 180.0f;
        // Angle 0 is at the top and grows to the right, so the sine gives x and the cosine y. At
        // -45 degrees the marker lands near (-84.9, 84.9).
        EXPECT_NEAR(rect->anchoredPosition.x, std::sin(rad) * radius, kEps) << c.what;
        EXPECT_NEAR(rect->anchoredPosition.y, std::cos(rad) * radius, kEps) << c.what;
        EXPECT_GE(rect->anchoredPosition.y, -kEps) << c.what << ": never at the bottom";
        // The marker's up is opposite to its place on the arc: at 90 degrees it sits at (120, 0)
        // and its up is (-1, 0).
        const Vector3 up = rect->transform()->LocalRotation() * Vector3::up;
        EXPECT_NEAR(up.x, -std::sin(rad), kEps) << c.what;
        EXPECT_NEAR(up.y, -std::cos(rad), kEps) << c.what;
        // The entry is removed so that the bearing read in the next round comes from the next
        // target alone.
        radar->RemoveMarker(entry->tr.Get());
    }
}

TEST_F(RadarTest, StripLayoutSpreadsTheBearingOverHalfTheWidth) {
    radar->radial = false;
    for (const BearingCase& c : kBearings) {
        const auto entry = Track(c.position);
        Step();
        engine::RectTransform* rect = entry->marker->rectTransform();
        // A bearing of 90 degrees reaches the edge at half the width, 150, so -45 gives -75.
        EXPECT_NEAR(rect->anchoredPosition.x, c.angle / 90.0f * kBaseWidth * 0.5f, kEps) << c.what;
        EXPECT_NEAR(rect->anchoredPosition.y, 0.0f, kEps) << c.what;
        radar->RemoveMarker(entry->tr.Get());
    }
}

TEST_F(RadarTest, BearingIsRelativeToTheReferencePoseAndDefaultsToTheMainCamera) {
    radar->tr.Reset();
    engine::GameObject* cameraObject = MakeObject("MainCamera");
    // With no reference set, the radar finds the camera by this tag and keeps it in tr, as the
    // check after the step shows.
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform()->SetPositionAndRotation({5.0f, 3.0f, 5.0f},
                                                      Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Track({5.0f, 0.0f, 25.0f});
    Step();
    EXPECT_EQ(radar->tr.Get(), cameraObject->transform());
    // The camera is turned by 90 degrees and faces +X, so a target further along +Z is on its
    // left.
    EXPECT_NEAR(radar->angleToTr, -90.0f, kEps);
    // The offset is in world axes, not in those of the camera, and is levelled: (5, 0, 25) minus
    // (5, 3, 5) leaves 20 on z, while the -3 on y is set to 0.
    EXPECT_NEAR(radar->relativeToTr.x, 0.0f, kEps);
    EXPECT_NEAR(radar->relativeToTr.y, 0.0f, kEps);
    EXPECT_NEAR(radar->relativeToTr.z, 20.0f, kEps);
}

TEST_F(RadarTest, AddingTheSameTransformTwiceKeepsOneMarker) {
    const auto first = Track({0.0f, 0.0f, 10.0f});
    ASSERT_NE(first, nullptr);
    const int children = radar->transform()->childCount();
    EXPECT_EQ(children, 1);
    // The transform is the key: a second call hands back the same entry, with or without an
    // explicit image, and adds no child to the radar.
    EXPECT_EQ(radar->AddMarker(first->tr.Get()), first);
    EXPECT_EQ(radar->AddMarker(first->tr.Get(), radar->markerTemplate.Get()), first);
    EXPECT_EQ(radar->markers.size(), 1u);
    EXPECT_EQ(radar->transform()->childCount(), children);
    engine::RectTransform* rect = first->marker->rectTransform();
    EXPECT_TRUE(first->marker->gameObject()->activeSelf());
    EXPECT_EQ(rect->transform()->parent(), radar->transform());
}

TEST_F(RadarTest, MissingTransformOrUncopyableImageAddsNothing) {
    EXPECT_EQ(radar->AddMarker(nullptr), nullptr);
    // This image exists but was not loaded from a resource, so it cannot be copied and the call
    // gives null.
    engine::Image* loose = engine::UiFactory::CreateImage(nullptr, "Loose");
    EXPECT_EQ(radar->AddMarker(MakeObject("Target")->transform(), loose), nullptr);
    // With the template gone and no image passed there is nothing to copy, so even a valid target
    // is not added.
    radar->markerTemplate.Reset();
    EXPECT_EQ(radar->AddMarker(MakeObject("Target")->transform()), nullptr);
    EXPECT_TRUE(radar->markers.empty());
}

TEST_F(RadarTest, HidingAndShowingTheRadarKeepsEveryMarker) {
    const auto a = Track({0.0f, 0.0f, 10.0f});
    const auto b = Track({10.0f, 0.0f, 0.0f});
    // One marker is hidden before the whole radar is. It must still be hidden after Show, so the
    // radar's own visibility may not overwrite that of its markers.
    radar->HideMarker(b->tr.Get());
    radar->Hide();
    EXPECT_FALSE(radar->gameObject()->activeSelf());
    Step(2);
    radar->Show();
    EXPECT_TRUE(radar->gameObject()->activeSelf());
    ASSERT_EQ(radar->markers.size(), 2u);
    EXPECT_EQ(radar->markers[0], a);
    EXPECT_EQ(radar->markers[1], b);
    EXPECT_TRUE(a->marker->gameObject()->activeSelf());
    EXPECT_FALSE(b->marker->gameObject()->activeSelf());
    radar->ShowMarker(b->tr.Get());
    EXPECT_TRUE(b->marker->gameObject()->activeSelf());
}

TEST_F(RadarTest, DestroyedTargetDropsItsMarkerAndImageRemoveLeavesTheImage) {
    const auto gone = Track({0.0f, 0.0f, 10.0f});
    const auto removed = Track({5.0f, 0.0f, 10.0f});
    const auto kept = Track({-5.0f, 0.0f, 10.0f});
    // A separate reference to the image is kept so that its destruction can be seen without going
    // through the entry.
    const engine::Ref<engine::Image> goneImage = gone->marker;
    engine::Destroy(gone->tr->gameObject());
    radar->RemoveMarker(removed->tr.Get());
    // The steps let the radar notice the destroyed target and drop its entry; RemoveMarker needs
    // no step for the other one.
    Step(2);
    ASSERT_EQ(radar->markers.size(), 1u);
    EXPECT_EQ(radar->markers[0], kept);
    EXPECT_FALSE(goneImage);
    // The test's own shared pointer keeps the removed entry alive, so its image can still be
    // reached.
    EXPECT_TRUE(removed->marker);
    // Removing a target that is no longer tracked changes nothing, and the kept marker stays.
    radar->RemoveMarker(removed->tr.Get());
    EXPECT_EQ(radar->markers.size(), 1u);
}

}  // namespace
}  // namespace game
