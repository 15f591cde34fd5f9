/*
 * Creates the objects that circle the city on closed splines: two trains on a ring railway, a
 * blimp and a helicopter, all under one root. Each builder computes the control points of its
 * loop, makes the spline, builds low-poly meshes in code and attaches a walker component that
 * moves the object along the spline. Routes and walkers are collected in the Result in build
 * order: railway, blimp, helicopter. Nothing here is random, so equal layouts give equal
 * travellers.
 */
#include "content/city/city_travellers.hpp"

#include "content/city/city_layout.hpp"
#include "content/city/city_routes.hpp"
#include "content/city/closed_spline.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/color.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/spline/spline.hpp"
#include "game/ai/spline_walker.hpp"
#include "game/ai/spline_walker_distance.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace content {
namespace {

using engine::Color32;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265358979f;
// Radius of the railway's four bends, metres: small enough to keep clear of the ring's corners.
constexpr float kRailBend = 60.0f;
// Control point spacing of the railway along bends and along straights, metres.
constexpr float kBendSpacing = 10.0f;
// Also the largest point spacing on the helicopter's straight legs.
constexpr float kStraightSpacing = 60.0f;
// Carriage size (x across, y up from the rail, z along), metres, and the gap between two.
constexpr Vector3 kCarriage{3.0f, 3.6f, 14.0f};
// Together with the carriage length of 14 m this puts the cars of a train 15.2 m apart.
constexpr float kCarriageGap = 1.2f;
// Blimp: radius of its circle round the centre, metres, and speed, metres per second.
constexpr float kBlimpRadius = 210.0f;
constexpr float kBlimpSpeed = 8.0f;
// Helicopter: corner cut of its route over the junctions, metres, and speed, metres per second.
constexpr float kHelicopterCut = 10.0f;
constexpr float kHelicopterSpeed = 22.0f;

// Returns the renderer so that callers can adjust it, as the track and the rotor do to turn off
// their shadows. Mesh and material may be shared between objects.
engine::MeshRenderer* AddRenderer(GameObject* object, std::shared_ptr<engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> material) {
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = std::move(material);
    return renderer;
}

// An ellipsoid with radii `r` round the origin, its long axis along z, smooth normals; a
// coloured band round its middle.
std::shared_ptr<engine::Mesh> Envelope(Vector3 r, Color32 skin, Color32 band) {
    // A latitude and longitude grid with its poles at +z and -z. Each ring has one vertex more
    // than it has segments: the first and last share a position but carry u = 0 and u = 1, so the
    // texture does not run backwards across the seam.
    constexpr int kRings = 14;
    constexpr int kSegments = 18;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Envelope";
    for (int i = 0; i <= kRings; ++i) {
        const float theta = kPi * static_cast<float>(i) / kRings;
        for (int j = 0; j <= kSegments; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j) / kSegments;
            const Vector3 p{r.x * std::sin(theta) * std::cos(phi), r.y * std::sin(theta) * std::sin(phi),
                            r.z * std::cos(theta)};
            mesh->positions.push_back(p);
            // The normal of an ellipsoid is its gradient, position divided by the squared radii.
            // The plain direction from the centre would be right only for a sphere.
            mesh->normals.push_back(Vector3{p.x / (r.x * r.x), p.y / (r.y * r.y), p.z / (r.z * r.z)}.Normalized());
            mesh->uvs.push_back({static_cast<float>(j) / kSegments, static_cast<float>(i) / kRings});
            // With a long radius of 21 m the limit is 2.52 m. Ring 7 lies at z = 0 and its
            // neighbours at about 4.67 m, so just the middle ring takes the band colour.
            mesh->colors.push_back(std::fabs(p.z) < r.z * 0.12f ? band : skin);
        }
    }
    const auto at = [](int i, int j) { return static_cast<std::uint32_t>(i * (kSegments + 1) + j); };
    // Adds a triangle with its winding chosen so that the cross product points outwards, which
    // frees the loops below from caring about vertex order. The sum of the corners is three times
    // the triangle's middle; only its sign against the normal matters.
    const auto facing = [&mesh](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const std::vector<Vector3>& p = mesh->positions;
        const Vector3 n = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
        // The middle of the triangle points away from the centre on a convex body.
        if (Vector3::Dot(n, p[a] + p[b] + p[c]) < 0.0f) {
            std::swap(b, c);
        }
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    };
    for (int i = 0; i < kRings; ++i) {
        for (int j = 0; j < kSegments; ++j) {
            // At either pole a whole ring collapses into one point, so the triangle with two
            // corners there would have no area and is left out.
            if (i > 0) {
                facing(at(i, j), at(i + 1, j), at(i, j + 1));
            }
            if (i + 1 < kRings) {
                facing(at(i, j + 1), at(i + 1, j), at(i + 1, j + 1));
            }
        }
    }
    mesh->Apply();
    return mesh;
}

// Modelled with the rail at y = 0 and the length along z. The boxes overlap on purpose: the dark
// and red bands are 6 and 4 cm wider than the body, so they stand 3 and 2 cm proud on each side
// instead of sharing its plane and flickering.
std::shared_ptr<engine::Mesh> CarriageMesh() {
    engine::MeshBuilder b;
    b.SetColor({232, 226, 208, 255}).AddBox({0.0f, 2.35f, 0.0f}, {kCarriage.x, 3.1f, kCarriage.z});
    b.SetColor({36, 44, 58, 255}).AddBox({0.0f, 2.75f, 0.0f}, {kCarriage.x + 0.06f, 0.9f, kCarriage.z - 1.4f});
    b.SetColor({190, 40, 36, 255}).AddBox({0.0f, 1.15f, 0.0f}, {kCarriage.x + 0.04f, 0.5f, kCarriage.z});
    b.SetColor({120, 124, 130, 255}).AddBox({0.0f, 3.95f, 0.0f}, {kCarriage.x - 0.2f, 0.3f, kCarriage.z - 0.4f});
    b.SetColor({40, 40, 44, 255});
    // These reach from y = 0.1 to 0.8, exactly where the underside of the body begins.
    for (const float z : {-4.6f, 4.6f}) {
        b.AddBox({0.0f, 0.45f, z}, {2.2f, 0.7f, 2.6f});
    }
    return b.Build("Carriage");
}

// Builds the track as flat strips along the closed line, one quad per segment; the modulo joins
// the last point to the first.
std::shared_ptr<engine::Mesh> TrackMesh(const std::vector<Vector2>& line) {
    engine::MeshBuilder b;
    // The offsets left and right are signed metres along the side vector, which points to the
    // right of travel; negative values lie to the left.
    const auto strip = [&b, &line](float left, float right, float y, Color32 color) {
        b.SetColor(color);
        for (std::size_t k = 0; k < line.size(); ++k) {
            const Vector2 a = line[k];
            const Vector2 c = line[(k + 1) % line.size()];
            const Vector2 along = (c - a).Normalized();
            // Heading +Z, along is (0, 1) and side is (1, 0).
            const Vector2 side{along.y, -along.x};
            const Vector3 p0{a.x + side.x * left, y, a.y + side.y * left};
            const Vector3 p1{c.x + side.x * left, y, c.y + side.y * left};
            const Vector3 p2{c.x + side.x * right, y, c.y + side.y * right};
            const Vector3 p3{a.x + side.x * right, y, a.y + side.y * right};
            // Faces up: clockwise seen from above.
            if (Vector3::Cross(p1 - p0, p2 - p0).y >= 0.0f) {
                b.AddQuad(p0, p1, p2, p3);
            } else {
                b.AddQuad(p3, p2, p1, p0);
            }
        }
    };
    constexpr float half = CityTravellers::kTrackWidth * 0.5f;
    // The bed lies 2 cm above y = 0 and the rails 10 cm above the bed, so no two layers share a
    // plane. The rails' centres are 1.5 m apart.
    strip(-half, half, 0.02f, {74, 70, 66, 255});
    for (const float rail : {-0.75f, 0.75f}) {
        strip(rail - 0.06f, rail + 0.06f, 0.12f, {182, 186, 192, 255});
    }
    return b.Build("Track");
}

// Modelled with the nose towards +z and the tail towards -z. A colour set on the builder stays in
// force, so the tail fin takes the blue of the boom and the last box the grey of the skids.
std::shared_ptr<engine::Mesh> HelicopterMesh() {
    engine::MeshBuilder b;
    b.SetColor({30, 64, 150, 255}).AddBox({0.0f, 0.0f, 0.0f}, {2.2f, 2.2f, 4.6f});
    b.SetColor({24, 30, 40, 255}).AddBox({0.0f, 0.25f, 2.0f}, {2.0f, 1.3f, 1.2f});
    b.SetColor({30, 64, 150, 255}).AddBox({0.0f, 0.35f, -5.0f}, {0.5f, 0.5f, 6.0f});
    b.AddBox({0.0f, 1.1f, -7.8f}, {0.2f, 1.8f, 1.0f});
    b.SetColor({210, 210, 215, 255}).AddBox({0.0f, -0.7f, 0.0f}, {2.4f, 0.12f, 3.4f});
    b.SetColor({50, 50, 55, 255});
    for (const float x : {-1.1f, 1.1f}) {
        b.AddBox({x, -1.55f, 0.0f}, {0.15f, 0.15f, 4.2f});
    }
    // Its top is at 1.25 + 0.2 = 1.45, the height at which BuildHelicopter hangs the rotor.
    b.AddBox({0.0f, 1.25f, 0.0f}, {0.3f, 0.4f, 0.3f});
    return b.Build("Helicopter");
}

// Shares its origin with the envelope, whose radii of 6.5 m and 21 m the numbers here rely on. The
// cabin's top at y = -6.0 sits inside the hull, which reaches down to -6.5.
std::shared_ptr<engine::Mesh> GondolaMesh() {
    engine::MeshBuilder b;
    b.SetColor({70, 74, 84, 255}).AddBox({0.0f, -6.9f, 2.0f}, {2.6f, 1.8f, 8.0f});
    b.SetColor({200, 40, 36, 255});
    // The fins span 1.95 to 6.45 m from the axis. The hull's radius falls from about 4.7 to 2.4 m
    // over their length, so their roots stay buried in it. Change them together with the envelope.
    b.AddBox({0.0f, 4.2f, -17.0f}, {0.3f, 4.5f, 5.0f});
    b.AddBox({0.0f, -4.2f, -17.0f}, {0.3f, 4.5f, 5.0f});
    b.AddBox({4.2f, 0.0f, -17.0f}, {4.5f, 0.3f, 5.0f});
    b.AddBox({-4.2f, 0.0f, -17.0f}, {4.5f, 0.3f, 5.0f});
    return b.Build("Gondola");
}

// Sets up a walker that loops endlessly; start is in metres along the route, speed in metres per
// second.
game::SplineWalkerDistance* AddDistanceWalker(GameObject* object, engine::Spline* route, float start, float speed) {
    auto* walker = object->AddComponent<game::SplineWalkerDistance>();
    walker->Spline = route;
    walker->Clamping = engine::Spline::Clamping::Loop;
    walker->FastInterpolation = true;
    walker->Speed = speed;
    walker->InitialDistance = start;
    return walker;
}

// The same line of points feeds the spline and the track mesh, so the rails lie where the
// carriages run.
void BuildRailway(const CityLayout& city, engine::Transform* root, CityTravellers::Result& result) {
    std::vector<Vector3> points;
    const std::vector<Vector2> line = CityTravellers::RailwayLine(city);
    for (const Vector2 p : line) {
        points.emplace_back(p.x, 0.0f, p.y);
    }
    engine::Spline* route = BuildClosedSpline("RingRailway", points, root);
    result.routes.push_back(route);
    AddRenderer(GameObject::Create("Track", root), TrackMesh(line),
                engine::Material::Create(engine::Color::white, true, "Track"))
        ->castShadows = false;
    // One mesh and one material serve the cars of both trains.
    const std::shared_ptr<engine::Mesh> carriage = CarriageMesh();
    const auto paint = engine::Material::Create(engine::Color::white, true, "Carriage");
    // Measured on the finished spline, since the start distances are positions along that curve.
    const float lap = route->Length();
    for (int t = 0; t < 2; ++t) {
        GameObject* train = GameObject::Create(fmt::format("Train_{}", t), root);
        for (int c = 0; c < CityTravellers::kTrainCars; ++c) {
            GameObject* car = GameObject::Create(fmt::format("Car_{}", c), train->transform());
            // Each car is a walker of its own rather than being towed. Equal speeds keep the gaps
            // constant, and every car turns into a bend by itself.
            AddRenderer(car, carriage, paint);
            auto* collider = car->AddComponent<engine::BoxCollider>();
            collider->SetSize({kCarriage.x, kCarriage.y, kCarriage.z});
            // The box reaches from y = 0.5 to 4.1, level with the top of the roof.
            collider->SetCenter({0.0f, 0.5f + kCarriage.y * 0.5f, 0.0f});
            // Kinematic, because the walker sets the car's motion and forces must not push it off
            // the rails.
            car->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            // Car_0 leads; the others follow one carriage length and a gap behind.
            const float start = lap * 0.5f * static_cast<float>(t) - static_cast<float>(c) * (kCarriage.z + kCarriageGap);
            // Adding a lap before fmod keeps the result from going negative for cars behind the
            // start. With a lap of 4000 m, Car_1 of Train_0 starts at 3984.8 and Car_0 of Train_1
            // at 2000.
            result.distanceWalkers.push_back(
                AddDistanceWalker(car, route, std::fmod(start + lap, lap), CityTravellers::kTrainSpeed));
        }
    }
}

// Takes no layout: the circle is centred on the world origin and has a fixed radius and height.
void BuildBlimp(engine::Transform* root, CityTravellers::Result& result) {
    std::vector<Vector3> points;
    constexpr int kPoints = 16;
    // Stops one step short of the full turn, as the closed spline joins the last point to the
    // first. Sixteen points on a 210 m radius lie about 82 m apart.
    for (int k = 0; k < kPoints; ++k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / kPoints;
        points.emplace_back(kBlimpRadius * std::cos(a), CityTravellers::kBlimpHeight, kBlimpRadius * std::sin(a));
    }
    engine::Spline* route = BuildClosedSpline("BlimpRoute", points, root);
    result.routes.push_back(route);
    GameObject* blimp = GameObject::Create("Blimp", root);
    const auto paint = engine::Material::Create(engine::Color::white, true, "Blimp");
    AddRenderer(GameObject::Create("Envelope", blimp->transform()),
                Envelope({6.5f, 6.5f, 21.0f}, {226, 228, 232, 255}, {200, 40, 36, 255}), paint);
    // Both parts hang under the blimp object, which alone carries the walker, so they move as one.
    AddRenderer(GameObject::Create("Gondola", blimp->transform()), GondolaMesh(), paint);
    result.distanceWalkers.push_back(AddDistanceWalker(blimp, route, 0.0f, kBlimpSpeed));
}

void BuildHelicopter(const CityLayout& city, engine::Transform* root, CityTravellers::Result& result) {
    // Round the centre over the main roads: columns and rows 3 and 9.
    const std::vector<Vector2> corners{city.Node(3, 3), city.Node(9, 3), city.Node(9, 9), city.Node(3, 9)};
    // Every corner is a right angle, so each becomes two points, 10 m before and after the
    // junction unless a leg is shorter than about 33 m.
    const CityRoute path = CityRoutes::ControlPoints(corners, CityTravellers::kHelicopterHeight, kHelicopterCut,
                                                     kStraightSpacing);
    engine::Spline* route = BuildClosedSpline("HelicopterRoute", path.points, root);
    result.routes.push_back(route);
    GameObject* helicopter = GameObject::Create("Helicopter", root);
    AddRenderer(helicopter, HelicopterMesh(), engine::Material::Create(engine::Color::white, true, "Helicopter"));
    // The spinning blades read as a dark see-through disc.
    GameObject* rotor = GameObject::Create("Rotor", helicopter->transform());
    // Rests the disc on top of the mast from HelicopterMesh.
    rotor->transform()->SetLocalPosition({0.0f, 1.45f, 0.0f});
    AddRenderer(rotor, engine::MeshBuilder::Cylinder(5.5f, 0.06f, 24),
                engine::Material::Create(engine::Color(0.12f, 0.12f, 0.14f, 0.45f), true, "Rotor"))
        ->castShadows = false;
    auto* walker = helicopter->AddComponent<game::SplineWalker>();
    walker->Spline = route;
    walker->Clamping = engine::Spline::Clamping::Loop;
    walker->FastInterpolation = true;
    // Makes Speed count in world units, matching the metres per second of its constant.
    walker->MoveByWorldUnits = true;
    walker->Speed = kHelicopterSpeed;
    // Starts a quarter of the way through the spline's 0 to 1 parameter, not at a distance in
    // metres.
    walker->InitialF = 0.25f;
    result.helicopter = walker;
}

}  // namespace

// Returns a square with rounded corners around the city, counter-clockwise from its west side, as
// a closed line without a repeated end point. The sides lie kCityRailOffset outside the city's
// half extent.
std::vector<Vector2> CityTravellers::RailwayLine(const CityLayout& city) {
    const float h = city.HalfExtent() + kCityRailOffset;
    const float inner = h - kRailBend;
    // Bend centres counter-clockwise from the south-west, each bend turning a quarter.
    const Vector2 centres[4] = {{-inner, -inner}, {inner, -inner}, {inner, inner}, {-inner, inner}};
    // A quarter bend of 60 m radius is 94.2 m long, so it gets 10 steps of 9 degrees, each about
    // 9.4 m.
    const int bendSteps = static_cast<int>(std::ceil(0.5f * kPi * kRailBend / kBendSpacing));
    // With h = 600 the straights are 1080 m long and split into 18 pieces. The minimum of one
    // avoids a division by zero when the bends meet.
    const int straightSteps = std::max(1, static_cast<int>(std::ceil(2.0f * inner / kStraightSpacing)));
    std::vector<Vector2> line;
    for (int k = 0; k < 4; ++k) {
        // The first bend starts at angle pi, at the point (-h, -inner), and ends at (-inner, -h).
        const float from = kPi + 0.5f * kPi * static_cast<float>(k);
        for (int s = 0; s <= bendSteps; ++s) {
            const float a = from + 0.5f * kPi * static_cast<float>(s) / static_cast<float>(bendSteps);
            line.push_back(centres[k] + Vector2{std::cos(a), std::sin(a)} * kRailBend);
        }
        const Vector2 start = line.back();
        // This is the first point of the next bend. It is used only to interpolate, since that
        // bend adds it itself; after the last bend it is the line's very first point.
        const Vector2 end = centres[(k + 1) % 4] + Vector2{std::cos(from + 0.5f * kPi), std::sin(from + 0.5f * kPi)} * kRailBend;
        for (int s = 1; s < straightSteps; ++s) {
            line.push_back(Vector2::Lerp(start, end, static_cast<float>(s) / static_cast<float>(straightSteps)));
        }
    }
    return line;
}

CityTravellers::Result CityTravellers::Build(const CityLayout& city) {
    Result result;
    result.root = GameObject::Create("Travellers");
    engine::Transform* root = result.root->transform();
    // The railway goes first, so the cars come before the blimp in distanceWalkers; the helicopter
    // has a field of its own.
    BuildRailway(city, root, result);
    BuildBlimp(root, result);
    BuildHelicopter(city, root, result);
    return result;
}

}  // namespace content
