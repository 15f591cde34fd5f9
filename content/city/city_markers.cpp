/*
 * Turns the routes, poses and coin places of a CityLayout into game objects under one root. Build
 * makes the root, stamps it with the layout's seed, then creates a parent object for each kind of
 * marker and fills it through the helpers above it. Result keeps pointers to the created objects
 * in layout order, so an index means the same in both. FindProvided later finds such a set again
 * by its seed.
 */
#include "content/city/city_markers.hpp"

#include "content/city/city_layout.hpp"
#include "content/city/city_marker_set.hpp"
#include "content/city/city_meshes.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"

#include <fmt/format.h>

#include <string>

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

// Pieces that share the road width; the piece names and the width calculation in BuildBarricade
// follow from it.
constexpr int kBarricadePieces = 3;
constexpr float kCoinRadius = 0.7f;

// Makes a closed spline with one child object per route point, named and created in travel order.
engine::Spline* BuildSpline(const std::string& name, const CityRoute& route, engine::Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    auto* spline = object->AddComponent<engine::Spline>();
    spline->closed = true;
    spline->interpolation = engine::Spline::Interpolation::CentripetalCatmullRom;
    for (std::size_t p = 0; p < route.points.size(); ++p) {
        GameObject* point = GameObject::Create(fmt::format("ControlPoint_{:02}", p), object->transform());
        // Route points are in world space but are set as local positions. That works because Build
        // leaves the root and the group objects at their initial transform; moving a parent moves
        // the whole route with it.
        point->transform()->SetLocalPosition(route.points[p]);
        point->AddComponent<engine::SplineControlPoint>();
    }
    // Called after the loop, when all the control points exist.
    spline->Refresh();
    return spline;
}

engine::Quaternion Facing(Vector3 forward) {
    return engine::Quaternion::LookRotation(forward, Vector3::up);
}

// Builds everything in the barricade's own space, where +z is the driving direction, so one
// rotation on the parent aligns pieces, volume and sensor with the road.
GameObject* BuildBarricade(const CityPose& pose, int index, CityMeshes& meshes, engine::Transform* parent) {
    GameObject* barricade = GameObject::Create(fmt::format("Barricade_{}", index), parent);
    barricade->transform()->SetPositionAndRotation(pose.position, Facing(pose.forward));
    const float pieceWidth = pose.roadWidth / static_cast<float>(kBarricadePieces);
    for (int p = 0; p < kBarricadePieces; ++p) {
        GameObject* piece = GameObject::Create(fmt::format("Piece_{}", p), barricade->transform());
        // Centre of piece p, measured from the middle of the road. An 18 m road has pieces 6 m
        // wide, centred at -6, 0 and 6.
        const float x = (static_cast<float>(p) + 0.5f) * pieceWidth - pose.roadWidth * 0.5f;
        piece->transform()->SetLocalPosition({x, 0.6f, 0.0f});
        // A unit box scaled to size: every piece shares one mesh; the collider scales along.
        piece->transform()->SetLocalScale({pieceWidth - 0.4f, 1.2f, 0.8f});
        piece->AddComponent<engine::BoxCollider>();
        auto* renderer = piece->AddComponent<engine::MeshRenderer>();
        renderer->mesh = meshes.unitBox;
        renderer->material = meshes.barricade;
        piece->SetActive(false);
    }
    GameObject* volume = GameObject::Create("Volume", barricade->transform());
    // Lifted by half its height so that the box starts at road level.
    volume->transform()->SetLocalPosition({0.0f, CityMarkers::kVolumeHeight * 0.5f, 0.0f});
    auto* inside = volume->AddComponent<engine::BoxCollider>();
    inside->SetSize({pose.roadWidth, CityMarkers::kVolumeHeight, CityMarkers::kVolumeDepth});
    inside->SetIsTrigger(true);
    GameObject* sensor = GameObject::Create("Sensor", barricade->transform());
    // Negative z lies before the barricade as seen by an approaching car. The 4 m deep box covers
    // 28 m to 32 m ahead of it, so a car reaches the sensor well before the pieces.
    sensor->transform()->SetLocalPosition({0.0f, 1.5f, -CityMarkers::kSensorDistance});
    auto* trigger = sensor->AddComponent<engine::BoxCollider>();
    trigger->SetSize({pose.roadWidth, 3.0f, 4.0f});
    trigger->SetIsTrigger(true);
    return barricade;
}

void AddCoin(const std::string& name, Vector3 position, const std::shared_ptr<engine::Material>& material,
             CityMeshes& meshes, engine::Transform* parent) {
    GameObject* coin = GameObject::Create(name, parent);
    // Set as a world position after parenting, so the coin lands on the layout's point whatever
    // the parent's transform is.
    coin->transform()->SetPosition(position);
    auto* trigger = coin->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(kCoinRadius);
    trigger->SetIsTrigger(true);
    auto* renderer = coin->AddComponent<engine::MeshRenderer>();
    renderer->mesh = meshes.coinMesh;
    renderer->material = material;
    renderer->castShadows = false;
}

// Every coin of a group is of the group's kind; the layout's gold and silver places alternate
// along the street, so they are merged back into that order.
GameObject* BuildCoinGroup(const CityCoinGroup& group, int index, CityMeshes& meshes,
                           engine::Transform* parent) {
    GameObject* object = GameObject::Create(fmt::format("CollectableGroup_{}", index), parent);
    // The group index alone decides the kind of coin. The layout's gold and silver lists supply
    // only the places, so a gold group also puts gold coins on the silver places.
    const bool gold = CityMarkers::IsGoldGroup(index);
    const std::size_t count = group.gold.size() + group.silver.size();
    std::size_t g = 0;
    std::size_t s = 0;
    for (std::size_t c = 0; c < count; ++c) {
        // Starts with a gold place and alternates while both lists last, then empties the longer
        // one. Three gold and one silver give gold, silver, gold, gold. When silver has run out,
        // gold must have entries left because c is below the combined count, so neither index runs
        // past its list.
        const bool takeGold = s >= group.silver.size() || (g < group.gold.size() && g <= s);
        const Vector3 position = takeGold ? group.gold[g++] : group.silver[s++];
        AddCoin(fmt::format("{}Coin_{}", gold ? "Gold" : "Silver", c), position, gold ? meshes.gold : meshes.silver,
                meshes, object->transform());
    }
    return object;
}

}  // namespace

CityMarkers::Result CityMarkers::Build(const CityLayout& city, CityMeshes& meshes) {
    Result result;
    result.root = GameObject::Create(kRootName);
    // The seed is what FindProvided compares, so it must be the one the layout was generated from.
    result.root->AddComponent<CityMarkerSet>()->seed = city.seed;
    engine::Transform* root = result.root->transform();
    result.mainSpline = BuildSpline("MainSpline", city.mainRoute, root);
    engine::Transform* circuits = GameObject::Create("PatrolCircuits", root)->transform();
    for (std::size_t c = 0; c < city.patrolRoutes.size(); ++c) {
        result.patrolCircuits.push_back(
            BuildSpline(fmt::format("PatrolCircuit_{}", c), city.patrolRoutes[c], circuits));
    }
    engine::Transform* spawns = GameObject::Create("SpawnPoints", root)->transform();
    for (std::size_t s = 0; s < city.spawnPoints.size(); ++s) {
        GameObject* point = GameObject::Create(fmt::format("SpawnPoint_{:02}", s), spawns);
        point->transform()->SetPositionAndRotation(city.spawnPoints[s].position,
                                                   Facing(city.spawnPoints[s].forward));
        result.spawnPoints.push_back(point->transform());
    }
    engine::Transform* barricades = GameObject::Create("Barricades", root)->transform();
    for (std::size_t b = 0; b < city.barricades.size(); ++b) {
        result.barricades.push_back(
            BuildBarricade(city.barricades[b], static_cast<int>(b), meshes, barricades));
    }
    engine::Transform* collectables = GameObject::Create("Collectables", root)->transform();
    for (std::size_t g = 0; g < city.coinGroups.size(); ++g) {
        result.coinGroups.push_back(
            BuildCoinGroup(city.coinGroups[g], static_cast<int>(g), meshes, collectables));
    }
    return result;
}

// Returns the first set with this seed. A set for another seed does not count, since its markers
// would follow different streets.
CityMarkerSet* CityMarkers::FindProvided(int seed) {
    for (CityMarkerSet* set : GameObject::FindObjectsOfType<CityMarkerSet>()) {
        if (set->seed == seed) {
            return set;
        }
    }
    return nullptr;
}

}  // namespace content
