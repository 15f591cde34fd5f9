#pragma once

#include "engine/navigation/nav_area.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_source.hpp"

// A small town, metres, y up. Roads 10 m wide (y 0) on x and z in [0,10], [40,50], [80,90],
// enclosing four 30 m blocks. Blocks A [10,40]x[10,40], C [10,40]x[50,80] and D [50,80]x[50,80]
// are sidewalk (y 0.15) around a 10 m tall building set 3 m in; block B [50,80]x[10,40] is an
// open sidewalk square. A zebra crossing joins A and B across the x [40,50] road at z [22,26].
// A dead-end road runs east from the junction at x 90 to x 120 (z [40,50]); an island road
// at x [200,220] touches nothing.
namespace test_town {

inline constexpr float kSidewalkY = 0.15f;

inline engine::NavMeshSource Build() {
    using engine::NavArea;
    engine::NavMeshSource source;
    for (float lane : {0.0f, 40.0f, 80.0f}) {
        source.AddRectangle(lane, 0.0f, lane + 10.0f, 90.0f, 0.0f, NavArea::kRoad);
        source.AddRectangle(0.0f, lane, 90.0f, lane + 10.0f, 0.0f, NavArea::kRoad);
    }
    source.AddRectangle(90.0f, 40.0f, 120.0f, 50.0f, 0.0f, NavArea::kRoad);
    source.AddRectangle(200.0f, 0.0f, 220.0f, 10.0f, 0.0f, NavArea::kRoad);
    source.AddRectangle(40.0f, 22.0f, 50.0f, 26.0f, 0.01f, NavArea::kCrossing);
    const float blocks[4][2] = {{10, 10}, {50, 10}, {10, 50}, {50, 50}};
    for (int b = 0; b < 4; ++b) {
        const float x = blocks[b][0];
        const float z = blocks[b][1];
        source.AddRectangle(x, z, x + 30.0f, z + 30.0f, kSidewalkY, NavArea::kSidewalk);
        if (b != 1) {
            source.AddBox({x + 3.0f, 0.0f, z + 3.0f}, {x + 27.0f, 10.0f, z + 27.0f}, NavArea::kNotWalkable);
        }
    }
    return source;
}

// The cars' settings on one tile (the town is small).
inline engine::NavMeshBuildSettings CarSettings() {
    engine::NavMeshBuildSettings settings = engine::NavMeshBuildSettings::Car();
    settings.tileSize = 0;
    settings.threadCount = 1;
    return settings;
}

inline engine::NavMeshBuildSettings WalkerSettings() {
    engine::NavMeshBuildSettings settings = engine::NavMeshBuildSettings::Walker();
    settings.tileSize = 0;
    settings.threadCount = 1;
    return settings;
}

}  // namespace test_town
