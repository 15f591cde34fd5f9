#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Light;
class MeshRenderer;
}  // namespace engine


/// Builds a city-like block of boxes into the active scene for render tests and benchmarks.
///
/// A ground plane, a grid of city blocks separated by streets, each block filled with
/// buildings of varied heights (boxes, round towers and octagonal prisms) that share three
/// meshes and a few materials, street-light glows, a sun and a main camera looking over the
/// city. The same seed always builds the same city. Buildings and ground never move, so by
/// default they are marked static and merged per grid cell (StaticBatching).
class DemoScene {
public:
    /// Size and content of the city.
    struct Options {
        int blocksPerSide = 4;        ///< City blocks along X and Z, 1..64.
        int buildingsPerBlock = 12;   ///< Buildings per block, 1..64.
        float blockSize = 36.0f;      ///< Edge of a block in metres.
        float streetWidth = 14.0f;    ///< Gap between blocks in metres.
        int towerSegments = 24;       ///< Sides of the round towers, 3..128 (raises triangle counts).
        bool glows = true;            ///< Street-light glow sprites at block corners.
        bool smoke = false;           ///< One smoking chimney particle system.
        std::uint32_t seed = 1;       ///< Layout seed.
        bool staticBatching = true;   ///< Marks buildings and ground static and combines them per cell.
        float staticCellSize = 64.0f; ///< Static batching cell edge in metres, > 0.
    };

    /// Builds the city under one root object "DemoCity" in the active scene.
    static DemoScene Build(const Options& options);
    /// Builds the default city.
    static DemoScene Build() { return Build(Options{}); }

    /// Parent of everything built.
    engine::GameObject* root = nullptr;
    /// Main camera ("MainCamera" tag) looking over the city.
    engine::Camera* camera = nullptr;
    /// The sun.
    engine::Light* sun = nullptr;
    /// Every building renderer (the ground excluded).
    std::vector<engine::MeshRenderer*> buildings;
    /// Combined renderers drawing the static buildings and ground (empty without static batching).
    std::vector<engine::MeshRenderer*> staticBatches;
    /// Renderers made, ground included (the combined ones excluded).
    std::size_t rendererCount = 0;
    /// Triangles of every renderer, ground included.
    std::size_t triangleCount = 0;
};
