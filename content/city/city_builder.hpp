#pragma once

#include <cstddef>
#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

namespace content {

struct CityLayout;
class CityMeshes;

/// Turns a CityLayout into the static scene objects of the city under one root "City":
///
/// - "Ground": grass far beyond the city and the physics floor under it all (a triangle
///   MeshCollider at y = 0, surface "Asphalt");
/// - "Roads": road surfaces in pieces of at most 100 m, "Crossings": zebra stripes;
/// - "Pavements": one raised slab per lot piece, with a MeshCollider (parks and plazas included);
/// - "Buildings/Building_000"…: layer "Building", a BoxCollider of the whole volume and a
///   LODGroup of three children "LOD0" (storey facades from the mipmapped atlas), "LOD1" (far
///   band, plain atlas), "LOD2" (flat colour);
/// - "StreetLights/StreetLight_000"… with a GlowSprite child "Lamp";
/// - "Trees/Tree_000"…: a LODGroup of the solid trunk and "Crown" near the camera and, beyond
///   about 80 m, "Card": a game::Billboard with flat "Trunk" and "Crown" cards facing the camera;
/// - "Sun": the directional light; fog, ambient light and sky colours are set on RenderSettings;
/// - "Bounds/Bounds_North", "_South", "_East", "_West", "_Below" (a root of its own): trigger
///   boxes round and under the city that catch anything leaving it, each with a
///   game::BoundingTrigger for the session to bind.
///
/// Every renderer that never moves is marked static and folded by StaticBatching; buildings
/// stay in their LOD groups and draw instanced (shared meshes and materials).
class CityBuilder {
public:
    /// What Build made.
    struct Result {
        /// The root "City".
        engine::GameObject* root = nullptr;
        /// Renderers folded into static batches.
        std::size_t batchedRenderers = 0;
        /// Combined renderers made.
        std::size_t batches = 0;
        /// "Bounds_North", "Bounds_South", "Bounds_East", "Bounds_West", "Bounds_Below".
        std::vector<engine::GameObject*> bounds;
    };

    /// Creates the objects in the active scene (or the scene being built). Main thread only.
    static Result Build(const CityLayout& city, CityMeshes& meshes);
};

}  // namespace content
