/*
 * Computes a car's proportions from its tuning and builds its meshes out of coloured boxes and
 * cylinders. CarBodyFrame::Of turns size and shape into heights and lengths around the wheel
 * attachment point, and CarMeshes::Build passes that one frame to the body, wheel, interior and
 * light bar builders so that their parts line up. Detail falls as the level number rises: each
 * body detail is guarded by the highest level that still shows it.
 */
#include "content/car_meshes.hpp"

#include <string>

#include "engine/render/mesh.hpp"
#include "engine/render/mesh_builder.hpp"

namespace content {
namespace {

using engine::Color32;

Color32 ToColor32(const std::array<float, 3>& c) {
    return Color32(engine::Color(c[0], c[1], c[2], 1.0f));
}

std::shared_ptr<engine::Mesh> BuildBodyMesh(const CarTuning& tuning, const CarBodyFrame& f, bool police, int level) {
    engine::MeshBuilder b;
    const Color32 paint = ToColor32(tuning.color);
    const Color32 glass{40, 55, 70, 255};
    const Color32 trim{30, 30, 32, 255};
    // The farthest level returns early with two boxes. The dark one stands for the wheels: it is
    // one wheel diameter high, 2.5 cm proud of the body on each side and, with a 0.33 m radius,
    // reaches 2 cm past the tyres at both ends.
    if (level == 4) {
        b.SetColor(paint).AddBox({0.0f, (f.bottom + f.roof) * 0.5f, 0.0f}, {f.width, f.roof - f.bottom, f.length});
        b.SetColor(trim).AddBox({0.0f, 0.0f, 0.0f}, {f.width + 0.05f, f.wheelRadius * 2.0f, f.wheelbase + 0.7f});
        return b.Build("Body_LOD4");
    }
    const float beltHeight = f.beltLine - f.bottom;
    b.SetColor(paint).AddBox({0.0f, f.bottom + beltHeight * 0.5f, 0.0f}, {f.width, beltHeight, f.length});
    // The cabin box keeps the paint colour, since the builder uses the last colour set.
    const float cabinHeight = f.roof - f.beltLine;
    b.AddBox({0.0f, f.beltLine + cabinHeight * 0.5f, f.cabinOffset},
             {f.width * 0.86f, cabinHeight, f.cabinLength});
    if (level <= 2) {
        // Windows: a band just proud of the cabin sides, front and back.
        b.SetColor(glass);
        // Two boxes make the band. The first is wider than the cabin but shorter, so it shows only
        // at the sides (9 mm each on a 1.8 m wide car); the second is narrower but 2 cm longer, so
        // it shows only in front and behind.
        const float windowY = f.beltLine + cabinHeight * 0.5f;
        b.AddBox({0.0f, windowY, f.cabinOffset}, {f.width * 0.87f, cabinHeight * 0.6f, f.cabinLength * 0.9f});
        b.AddBox({0.0f, windowY, f.cabinOffset}, {f.width * 0.8f, cabinHeight * 0.65f, f.cabinLength + 0.02f});
    }
    if (police && level <= 2) {
        // Livery: a white door band on both sides.
        b.SetColor(Color32{235, 235, 235, 255});
        b.AddBox({0.0f, f.bottom + beltHeight * 0.55f, 0.0f}, {f.width + 0.02f, beltHeight * 0.35f, f.length * 0.5f});
    }
    if (level <= 1) {
        b.SetColor(trim);
        // Centred on the nose, so half of its 12 cm depth sticks out; 0.08 is half its height,
        // which puts its lower edge level with the underside.
        b.AddBox({0.0f, f.bottom + 0.08f, f.length * 0.5f}, {f.width * 0.98f, 0.16f, 0.12f});
        b.AddBox({0.0f, f.bottom + 0.08f, -f.length * 0.5f}, {f.width * 0.98f, 0.16f, 0.12f});
    }
    if (level == 0) {
        // BuildBrakeLights in car_templates.cpp repeats this 0.7 and the 0.36 below to put its
        // glows on the rear lamps; change them together.
        const float lampY = f.bottom + beltHeight * 0.7f;
        b.SetColor(Color32{250, 245, 220, 255});
        for (float side : {-1.0f, 1.0f}) {
            b.AddBox({side * f.width * 0.33f, lampY, f.length * 0.5f}, {0.35f, 0.12f, 0.04f});
        }
        b.SetColor(Color32{150, 20, 20, 255});
        for (float side : {-1.0f, 1.0f}) {
            b.AddBox({side * f.width * 0.36f, lampY, -f.length * 0.5f}, {0.3f, 0.12f, 0.04f});
        }
        // The colour is still the rear lamps' red here, so paint has to be set again. The 0.06 is
        // half the box width, which puts the inner face right on the body side.
        b.SetColor(paint);
        for (float side : {-1.0f, 1.0f}) {
            b.AddBox({side * (f.width * 0.5f + 0.06f), f.beltLine + 0.05f, f.cabinOffset + f.cabinLength * 0.45f},
                     {0.12f, 0.1f, 0.16f});
        }
    }
    return b.Build("Body_LOD" + std::to_string(level));
}

// `level` indexes kSegments and must lie within 0..3; another wheel level needs another entry
// there.
std::shared_ptr<engine::Mesh> BuildWheelMesh(float radius, int level) {
    static constexpr int kSegments[] = {20, 14, 10, 6};
    static constexpr float kWidth = 0.24f;
    engine::MeshBuilder b;
    // The cylinder starts half a width below the origin, so the wheel is centred on its pivot once
    // BuildWheels lays it on its side.
    b.SetColor(Color32{25, 25, 25, 255}).AddCylinder({0.0f, -kWidth * 0.5f, 0.0f}, radius, kWidth, kSegments[level]);
    if (level <= 1) {
        // A narrower cylinder, 2 cm longer than the tyre, so it shows as a disc 1 cm proud on both
        // faces.
        b.SetColor(Color32{170, 170, 175, 255})
            .AddCylinder({0.0f, -kWidth * 0.5f - 0.01f, 0.0f}, radius * 0.6f, kWidth + 0.02f, kSegments[level]);
    }
    return b.Build("Wheel_LOD" + std::to_string(level));
}

std::shared_ptr<engine::Mesh> BuildInteriorMesh(const CarBodyFrame& f) {
    engine::MeshBuilder cabin;
    const float floorY = f.bottom + 0.15f;
    cabin.SetColor(Color32{45, 45, 50, 255})
        .AddBox({0.0f, f.beltLine - 0.05f, f.cabinOffset + f.cabinLength * 0.42f}, {f.width * 0.8f, 0.2f, 0.35f});
    cabin.SetColor(Color32{70, 60, 55, 255});
    for (float side : {-1.0f, 1.0f}) {
        cabin.AddBox({side * f.width * 0.2f, floorY + 0.25f, f.cabinOffset}, {0.5f, 0.15f, 0.5f});
        cabin.AddBox({side * f.width * 0.2f, floorY + 0.6f, f.cabinOffset - 0.25f}, {0.5f, 0.6f, 0.12f});
    }
    return cabin.Build("Interior");
}

// Built around its own origin, which BuildLightBar places above the roof. The lamps sit at 0.18 of
// the width to each side, and the police glows there use the same offsets.
std::shared_ptr<engine::Mesh> BuildLightBarMesh(const CarBodyFrame& f) {
    engine::MeshBuilder mesh;
    mesh.SetColor(Color32{20, 20, 25, 255}).AddBox({0.0f, 0.0f, 0.0f}, {f.width * 0.7f, 0.08f, 0.25f});
    mesh.SetColor(Color32{220, 20, 20, 255}).AddBox({-f.width * 0.18f, 0.07f, 0.0f}, {f.width * 0.3f, 0.08f, 0.2f});
    mesh.SetColor(Color32{20, 60, 230, 255}).AddBox({f.width * 0.18f, 0.07f, 0.0f}, {f.width * 0.3f, 0.08f, 0.2f});
    return mesh.Build("LightBar");
}

}  // namespace

CarBodyFrame CarBodyFrame::Of(const CarTuning& t) {
    CarBodyFrame f;
    f.length = t.length;
    f.width = t.width;
    f.bottom = -0.2f;
    f.roof = t.height - kRestAttachmentHeight;
    const bool tallCabin = t.shape == "van" || t.shape == "suv";
    f.beltLine = tallCabin ? f.bottom + (f.roof - f.bottom) * 0.5f : f.bottom + (f.roof - f.bottom) * 0.55f;
    f.cabinLength = t.shape == "van" ? t.length * 0.8f : (t.shape == "super" ? t.length * 0.38f : t.length * 0.5f);
    // Negative offsets move the cabin back. A 5 m van has a 4 m cabin centred at -0.4, so it runs
    // from -2.4 to 1.6 inside a body of -2.5 to 2.5.
    f.cabinOffset = t.shape == "van" ? -t.length * 0.08f : (t.shape == "hatch" ? -t.length * 0.08f : -t.length * 0.04f);
    f.wheelbase = t.length * 0.6f;
    f.track = t.width * 0.84f;
    f.wheelRadius = t.shape == "van" || t.shape == "suv" ? 0.36f : 0.33f;
    return f;
}

std::shared_ptr<const CarMeshes> CarMeshes::Build(const CarTuning& tuning, const CarBodyFrame& frame, bool police) {
    auto meshes = std::make_shared<CarMeshes>();
    for (int level = 0; level < kCarLodLevels; ++level) {
        meshes->body[static_cast<std::size_t>(level)] = BuildBodyMesh(tuning, frame, police, level);
    }
    // One level short of the body, because the farthest body mesh already contains the wheels.
    for (int level = 0; level < kCarLodLevels - 1; ++level) {
        meshes->wheel[static_cast<std::size_t>(level)] = BuildWheelMesh(frame.wheelRadius, level);
    }
    meshes->interior = BuildInteriorMesh(frame);
    engine::MeshBuilder ring;
    ring.SetColor(Color32{20, 20, 20, 255}).AddCylinder({0.0f, -0.02f, 0.0f}, 0.18f, 0.04f, 16);
    meshes->steeringWheel = ring.Build("SteeringWheel");
    // For a civil car lightBar stays null, so only police cars may use it.
    if (police) {
        meshes->lightBar = BuildLightBarMesh(frame);
    }
    return meshes;
}

}  // namespace content
