// Body mesh dents from impacts: local to the contact, along the impact, capped, and undone
// exactly by a repair.

#include "engine/vehicle/vehicle_damage.hpp"

#include "engine/core/transform.hpp"
#include "engine/physics/collision.hpp"
#include "engine/render/mesh.hpp"
#include "tests/engine/vehicle/vehicle_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using engine::Vector3;

// Keeps a car with a two-faced body mesh and a copy of its undented vertices, so that each test
// can compare the mesh with the shape it began with.
class VehicleDamageTest : public VehicleWorld {
protected:
    void SetUp() override {
        VehicleWorld::SetUp();
        car_ = MakeObject("Car");
        // Moving and turning the car makes local and world space differ: with forward along world
        // +x, the local point (0, 0.5, 2) lies at (12, 0.5, 5). Contacts taken as local by mistake
        // would miss the body.
        car_->transform()->SetPositionAndRotation(Vector3(10.0f, 0.0f, 5.0f),
                                                  engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        damage_ = car_->AddComponent<engine::VehicleDamage>();
        // Front (z = 2) and back (z = -2) faces, a 9 x 5 vertex grid each, 0.2 m x 0.25 m apart.
        mesh_ = engine::Mesh::Create("Body");
        // Vertices are stored face by face, then by i, then by j, so an index is 45 * face + 5 * i
        // + j; the tests rely on this order.
        for (const float z : {2.0f, -2.0f}) {
            for (int i = 0; i <= 8; ++i) {
                for (int j = 0; j <= 4; ++j) {
                    mesh_->positions.emplace_back(-0.8f + 0.2f * static_cast<float>(i),
                                                  0.25f * static_cast<float>(j), z);
                }
            }
        }
        mesh_->Apply();
        original_ = mesh_->positions;
        damage_->deformMesh = true;
        damage_->bodyMesh = mesh_;
    }

    // Hits the middle of the front face (local (0, 0.5, 2)) head-on at `speed` m/s.
    void HitFront(float speed) {
        const engine::Transform* t = car_->transform();
        damage_->AddImpact(speed, t->TransformPoint(Vector3(0.0f, 0.5f, 2.0f)), -t->Forward());
    }

    engine::GameObject* car_ = nullptr;
    engine::VehicleDamage* damage_ = nullptr;
    std::shared_ptr<engine::Mesh> mesh_;
    std::vector<Vector3> original_;
};

TEST_F(VehicleDamageTest, ImpactDentsOnlyNearTheContactAndRepairRestoresExactly) {
    HitFront(damage_->minImpactSpeed);
    EXPECT_EQ(mesh_->positions, original_) << "no dent at the threshold";

    HitFront(13.0f);
    // The factor 10 is the speed above the threshold: 13 minus a minImpactSpeed of 3. A different
    // default threshold needs a new factor here.
    const float depth = 10.0f * damage_->deformPerSpeed;
    int moved = 0;
    for (std::size_t i = 0; i < original_.size(); ++i) {
        const Vector3 before = original_[i];
        const Vector3 after = mesh_->positions[i];
        const float distance = Vector3::Distance(before, Vector3(0.0f, 0.5f, 2.0f));
        if (distance >= damage_->deformRadius) {
            EXPECT_EQ(after, before) << "vertex " << i << " is out of reach";
            continue;
        }
        // Counted so that the checks below cannot pass merely because every vertex was out of
        // reach.
        ++moved;
        EXPECT_NEAR(after.x, before.x, 1e-5f) << "pushed straight in";
        EXPECT_NEAR(after.y, before.y, 1e-5f);
        EXPECT_LE(after.z, before.z) << "vertex " << i;
        // The push fades towards the rim, where it may be too small to measure, so a dent of over
        // 1 mm is demanded only in the inner half of the radius.
        if (distance < 0.5f * damage_->deformRadius) {
            EXPECT_LT(after.z, before.z - 1e-3f) << "vertex " << i << " is close to the contact";
        }
        EXPECT_GE(after.z, before.z - depth - 1e-5f);
    }
    EXPECT_GT(moved, 4);
    EXPECT_NEAR(mesh_->positions[4 * 5 + 2].z, 2.0f - depth, 1e-5f) << "full depth at the contact";

    // Repeated heavy hits test that the cap holds for the total shift from the original shape, not
    // for each hit alone.
    for (int hit = 0; hit < 5; ++hit) {
        HitFront(400.0f);
    }
    for (std::size_t i = 0; i < original_.size(); ++i) {
        EXPECT_LE(Vector3::Distance(mesh_->positions[i], original_[i]), damage_->maxDeformation + 1e-5f);
    }

    // Compared without tolerance: the repair has to bring back the very same floats, which
    // subtracting the dents again could miss by rounding.
    damage_->Repair();
    EXPECT_EQ(mesh_->positions, original_);
    EXPECT_EQ(damage_->damage(), 0.0f);
}

TEST_F(VehicleDamageTest, CollisionContactsDentAndDeformationCanBeOff) {
    engine::Collision collision;
    collision.relativeVelocity = Vector3(20.0f, 0.0f, 0.0f);
    engine::ContactPoint contact;
    contact.point = car_->transform()->TransformPoint(Vector3(0.0f, 0.5f, -2.0f));
    // The normal points along the car's forward axis, so the push on the rear face goes into the
    // body.
    contact.normal = car_->transform()->Forward();
    collision.contacts.push_back(contact);

    damage_->deformMesh = false;
    damage_->OnCollisionEnter(collision);
    EXPECT_EQ(mesh_->positions, original_);
    EXPECT_EQ(damage_->impactCount(), 1) << "damage still counts";

    damage_->deformMesh = true;
    damage_->OnCollisionEnter(collision);
    // Skips the 45 front vertices, then takes i = 4 and j = 2, the back vertex at (0, 0.5, -2)
    // where the contact lies.
    const Vector3 rearMiddle = mesh_->positions[45 + 4 * 5 + 2];
    EXPECT_GT(rearMiddle.z, -2.0f + 1e-3f) << "the rear is pushed forwards, into the car";
    EXPECT_EQ(mesh_->positions[4 * 5 + 2], original_[4 * 5 + 2]) << "the front is untouched";
    damage_->Repair();
    EXPECT_EQ(mesh_->positions, original_);
}
