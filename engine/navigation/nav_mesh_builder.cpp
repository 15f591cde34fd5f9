/*
 * Bakes triangles into serialized Detour tiles, one grid cell at a time. Bake checks the settings,
 * copies the input into a Geometry, sizes the tile grid, derives the Recast config and sorts the
 * triangles into per-tile buckets. From then on the Geometry is only read, so the workers in
 * BuildAllTiles share it without locks. Each worker runs BuildTile on its own copy of the config,
 * from voxels through regions, contours and polygons to encoded bytes, and Bake gathers the
 * non-empty results in grid order. The grid size must be set before BucketTriangles, and the
 * buckets filled before a tile is built.
 */
#include "engine/navigation/nav_mesh_builder.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/log.hpp"

namespace engine {

namespace {

// Detour polygon references are 32 bits: at least 10 salt bits, the rest split between the
// tile index and the polygon index within a tile.
constexpr int kRefBits = 22;
// With all 14 bits used for tiles, 1 << 14 = 16384 tiles fit and 22 - 14 = 8 bits remain, which is
// 256 polygons per tile.
constexpr int kMaxTileBits = 14;

class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(false) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR || category == RC_LOG_WARNING) {
            LogWarn("navmesh bake: {}", std::string_view(msg, static_cast<std::size_t>(std::max(len, 0))));
        }
    }
};

// Recast objects come from its own allocator, so each needs its matching free function rather than
// delete. As unique_ptr deleters these also cover the early returns of the build steps.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Triangles ready for Recast: flat arrays, winding turned up, areas as Recast ids (NavArea id
// + 1 when walkable for this agent type, RC_NULL_AREA otherwise), bucketed per tile.
struct Geometry {
    // Three floats per vertex, three indices per triangle in tris and one entry per triangle in
    // areas, so triangle t starts at tris[t * 3].
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    int tilesX = 0;
    int tilesZ = 0;
    // Triangle indices per tile, row by row: tile (x, z) is at z * tilesX + x. A triangle appears
    // in each tile whose bordered square its bounds touch.
    std::vector<std::vector<int>> buckets;
};

// Needs at least one vertex, because rcCalcBounds reads the first one unconditionally, and indices
// within the vertex list, because they are used here without a range check. The index array is a
// copy, so turning triangles leaves the source as it was.
Geometry PrepareGeometry(const NavMeshSource& source, const NavMeshBuildSettings& s) {
    Geometry g;
    g.verts.reserve(source.vertices().size() * 3);
    for (const Vector3& v : source.vertices()) {
        g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
    }
    rcCalcBounds(g.verts.data(), static_cast<int>(source.vertices().size()), g.bmin, g.bmax);
    g.tris = source.indices();
    g.areas.resize(source.areas().size());
    for (std::size_t t = 0; t < source.areas().size(); ++t) {
        const int area = source.areas()[t];
        const bool walkable = area != NavArea::kNotWalkable && (s.walkableAreaMask & NavArea::Mask(area)) != 0;
        // The shift by one keeps area id 0 apart from RC_NULL_AREA, which is 0; CreateTileData
        // takes it off again. Unwalkable triangles stay in the list so that they are still
        // rasterised and block the ground they cover.
        g.areas[t] = walkable ? static_cast<unsigned char>(area + 1) : RC_NULL_AREA;
        int* tri = &g.tris[t * 3];
        const float* a = &g.verts[static_cast<std::size_t>(tri[0]) * 3];
        const float* b = &g.verts[static_cast<std::size_t>(tri[1]) * 3];
        const float* c = &g.verts[static_cast<std::size_t>(tri[2]) * 3];
        // Recast's up test uses cross(b - a, c - a).y; a triangle facing down is turned up.
        const float ny = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
        // For a = (0,0,0), b = (1,0,0), c = (0,0,1) ny is 0 * 0 - 1 * 1 = -1, so b and c swap and
        // ny becomes 1. Without this the slope test would take a downward-wound floor for
        // unwalkable. A vertical triangle gives 0 and is left alone.
        if (ny < 0.0f) {
            std::swap(tri[1], tri[2]);
        }
    }
    return g;
}

// Converts metres to whole cells, rounding against the agent: height and radius up, climb down.
// With the default settings, height 2.0 / 0.2 gives 10 cells, climb 0.3 / 0.2 = 1.5 gives 1, and
// radius 1.5 / 0.5 gives 3. The bounds stay zero here, since BuildTile sets them for each tile.
rcConfig BaseConfig(const NavMeshBuildSettings& s, int tileCells) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Areas divide by the area of one cell: with 0.5 m cells, 4 square metres become 4 / 0.25 = 16
    // cells and 100 become 400.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = tileCells;
    // Each tile is voxelised with a margin so that erosion and region building near its edge see
    // the neighbouring ground; without it the agent radius would be cut from every tile border. A
    // radius of 3 cells gives a border of 6, and a 256-cell tile a field 256 + 12 = 268 cells
    // wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = tileCells + cfg.borderSize * 2;
    cfg.height = tileCells + cfg.borderSize * 2;
    // The detail settings go back from cells to metres: 6 cells of 0.5 m sample every 3 m.
    // Distances below 0.9 cells switch sampling off.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    return cfg;
}

// Lists each triangle under the tiles its x/z bounds touch once widened by the border. With 128 m
// tiles and a 3 m border, a triangle spanning x 100 to 126 from the origin also goes into tile 1,
// because 126 + 3 = 129. Triangles are visited in ascending order, so a bucket's order is the same
// in every bake.
void BucketTriangles(Geometry& g, const rcConfig& cfg) {
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    g.buckets.assign(static_cast<std::size_t>(g.tilesX) * static_cast<std::size_t>(g.tilesZ), {});
    const int triCount = static_cast<int>(g.areas.size());
    for (int t = 0; t < triCount; ++t) {
        float lo[2] = {1e30f, 1e30f};
        float hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &g.verts[static_cast<std::size_t>(g.tris[t * 3 + k]) * 3];
            lo[0] = std::min(lo[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[0] = std::max(hi[0], v[0]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // The clamp is needed at the world's edge: subtracting the border there gives tile -1, and
        // adding it can give a tile equal to count.
        const auto cell = [&](float value, float origin, int count) {
            return std::clamp(static_cast<int>(std::floor((value - origin) / tileWorld)), 0, count - 1);
        };
        const int x0 = cell(lo[0] - border, g.bmin[0], g.tilesX);
        const int x1 = cell(hi[0] + border, g.bmin[0], g.tilesX);
        const int z0 = cell(lo[1] - border, g.bmin[2], g.tilesZ);
        const int z1 = cell(hi[1] + border, g.bmin[2], g.tilesZ);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                g.buckets[static_cast<std::size_t>(z * g.tilesX + x)].push_back(t);
            }
        }
    }
}

// Voxelises, filters and erodes one tile's triangles; nullptr when nothing walkable is left.
std::unique_ptr<rcCompactHeightfield, CompactFree> BuildCompact(BuildContext& ctx, const Geometry& g,
                                                                const rcConfig& cfg, const std::vector<int>& bucket) {
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return nullptr;
    }
    // Local copies, because rcClearUnwalkableTriangles overwrites area entries and the shared
    // Geometry is being read by other workers. The indices still refer to the full vertex array,
    // so that array is passed whole.
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(bucket.size() * 3);
    areas.reserve(bucket.size());
    for (int t : bucket) {
        tris.insert(tris.end(), &g.tris[static_cast<std::size_t>(t) * 3], &g.tris[static_cast<std::size_t>(t) * 3 + 3]);
        areas.push_back(g.areas[static_cast<std::size_t>(t)]);
    }
    const int nv = static_cast<int>(g.verts.size() / 3);
    const int nt = static_cast<int>(areas.size());
    rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, tris.data(), nt, areas.data());
    // The climb height is also the merge threshold: when spans merge with tops this close, the
    // higher area id is kept.
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
        return nullptr;
    }
    // This filter can make blocked spans walkable again, so it has to run before the ledge filter,
    // whose result it would otherwise undo.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return nullptr;
    }
    // The order is fixed: erosion changes which cells are walkable, the distance field is measured
    // on what remains, and the watershed regions grow from that field. The chain stops at the
    // first step that fails.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return nullptr;
    }
    return chf;
}

// Encodes one tile for Detour. It changes pmesh in place, turning Recast ids back into NavArea
// ids, so it must run only once per mesh.
std::vector<std::uint8_t> CreateTileData(const NavMeshBuildSettings& s, const rcConfig& cfg, int tx, int tz,
                                         rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh) {
    std::vector<unsigned short> flags(static_cast<std::size_t>(pmesh.npolys));
    for (int i = 0; i < pmesh.npolys; ++i) {
        const int area = pmesh.areas[i] - 1;
        pmesh.areas[i] = static_cast<unsigned char>(area);
        // A stored id of 3 becomes area 2 and flag 1 << 2 = 4. Detour flags have 16 bits, so only
        // area ids 0 to 15 keep their bit.
        flags[static_cast<std::size_t>(i)] = static_cast<unsigned short>(NavArea::Mask(area));
    }
    dtNavMeshCreateParams params{};
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = flags.data();
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    params.detailMeshes = dmesh.meshes;
    params.detailVerts = dmesh.verts;
    params.detailVertsCount = dmesh.nverts;
    params.detailTris = dmesh.tris;
    params.detailTriCount = dmesh.ntris;
    // These three are in metres, unlike the cell counts of the same names in rcConfig.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        LogWarn("navmesh bake: tile ({}, {}) could not be encoded", tx, tz);
        return {};
    }
    // Detour allocated the buffer, so it is copied into a vector that the caller owns and then
    // released with dtFree.
    std::vector<std::uint8_t> bytes(data, data + size);
    dtFree(data);
    return bytes;
}

// One tile's Detour data; empty when the tile holds no walkable polygon.
std::vector<std::uint8_t> BuildTile(const Geometry& g, const NavMeshBuildSettings& s, rcConfig cfg, int tx, int tz) {
    const std::vector<int>& bucket = g.buckets[static_cast<std::size_t>(tz * g.tilesX + tx)];
    if (bucket.empty()) {
        return {};
    }
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The vertical bounds stay those of the whole world, so the tiles quantise heights from one
    // common origin. Only x and z are narrowed to the tile.
    rcVcopy(cfg.bmin, g.bmin);
    rcVcopy(cfg.bmax, g.bmax);
    // With 128 m tiles, a 3 m border and the origin at 0, tile 1 covers 125 to 259 m. Those 134 m
    // are 268 cells of 0.5 m, which matches cfg.width.
    cfg.bmin[0] = g.bmin[0] + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[2] = g.bmin[2] + static_cast<float>(tz) * tileWorld - border;
    cfg.bmax[0] = g.bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[2] = g.bmin[2] + static_cast<float>(tz + 1) * tileWorld + border;
    BuildContext ctx;
    auto chf = BuildCompact(ctx, g, cfg, bucket);
    if (!chf) {
        return {};
    }
    std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
    // A tile whose triangles leave no walkable ground gets this far with zero contours and ends
    // here.
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
        cset->nconts == 0) {
        return {};
    }
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    // The detail mesh takes its heights from the compact heightfield, so chf has to live until
    // this call is done.
    if (!pmesh || !dmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return {};
    }
    if (pmesh->npolys == 0) {
        return {};
    }
    return CreateTileData(s, cfg, tx, tz, *pmesh, *dmesh);
}

// Smallest number of bits that can index value items: 1 gives 0, 5 gives 3 and 16384 gives 14.
int CeilLog2(int value) {
    int bits = 0;
    while ((1 << bits) < value) {
        ++bits;
    }
    return bits;
}

// Shared by the whole process and atomic, so it can be changed while another thread bakes; a
// running bake has already read its value or reads it once.
std::atomic<int> defaultThreadCount{0};

// The bake's own setting wins, then the process default, then the hardware. The clamp turns a
// hardware count of 0, meaning unknown, into 1 and avoids idle threads: 8 threads for 3 tiles
// become 3.
int WorkerCount(const NavMeshBuildSettings& s, int tiles) {
    const int fallback = defaultThreadCount.load();
    int threads = s.threadCount > 0 ? s.threadCount
                  : fallback > 0    ? fallback
                                    : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(threads, 1, std::max(tiles, 1));
}

// Every tile of the grid, built by a pool of workers that take the next tile index in turn;
// each result lands in its own slot, so the output does not depend on the thread count.
std::vector<std::vector<std::uint8_t>> BuildAllTiles(const Geometry& g, const NavMeshBuildSettings& s,
                                                     const rcConfig& cfg) {
    const int tileCount = g.tilesX * g.tilesZ;
    std::vector<std::vector<std::uint8_t>> built(static_cast<std::size_t>(tileCount));
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int index = next.fetch_add(1); index < tileCount; index = next.fetch_add(1)) {
            // Row-major, as in the buckets: with tilesX = 3, index 5 is tile (2, 1).
            built[static_cast<std::size_t>(index)] = BuildTile(g, s, cfg, index % g.tilesX, index / g.tilesX);
        }
    };
    const int workers = WorkerCount(s, tileCount);
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(workers - 1));
    // Starts at 1 because the calling thread is a worker too; with a single worker no thread is
    // created.
    for (int i = 1; i < workers; ++i) {
        pool.emplace_back(work);
    }
    work();
    // The workers hold references to this function's locals, so they must all finish before it
    // returns.
    for (std::thread& thread : pool) {
        thread.join();
    }
    return built;
}

}  // namespace

// Negative counts are stored as 0 and so mean hardware concurrency.
void NavMeshBuilder::SetDefaultThreadCount(int threads) { defaultThreadCount.store(std::max(threads, 0)); }

std::optional<NavMeshData> NavMeshBuilder::Bake(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
    if (const std::string problem = settings.Validate(); !problem.empty()) {
        LogError("navmesh bake '{}': bad settings: {}", settings.name, problem);
        return std::nullopt;
    }
    if (source.empty()) {
        LogError("navmesh bake '{}': no input triangles", settings.name);
        return std::nullopt;
    }
    Geometry g = PrepareGeometry(source, settings);
    int gridW = 0;
    int gridH = 0;
    rcCalcGridSize(g.bmin, g.bmax, settings.cellSize, &gridW, &gridH);
    // For a tileSize of 0 the longer side of the world becomes the side of one square tile, so the
    // divisions below give a 1 x 1 grid.
    const int tileCells = settings.tileSize > 0 ? settings.tileSize : std::max({gridW, gridH, 1});
    // Rounds up so that the last, partly filled tile counts: 600 cells in tiles of 256 give (600 +
    // 255) / 256 = 3.
    g.tilesX = std::max((gridW + tileCells - 1) / tileCells, 1);
    g.tilesZ = std::max((gridH + tileCells - 1) / tileCells, 1);
    const int tileCount = g.tilesX * g.tilesZ;
    const int tileBits = CeilLog2(tileCount);
    // Checked before the buckets are allocated, as their number grows with the grid.
    if (tileBits > kMaxTileBits) {
        LogError("navmesh bake '{}': {} x {} tiles exceed the {} a mesh can address; raise tileSize", settings.name,
                 g.tilesX, g.tilesZ, 1 << kMaxTileBits);
        return std::nullopt;
    }
    const rcConfig cfg = BaseConfig(settings, tileCells);
    BucketTriangles(g, cfg);

    std::vector<std::vector<std::uint8_t>> built = BuildAllTiles(g, settings, cfg);

    NavMeshData data;
    data.settings = settings;
    data.origin = Vector3{g.bmin[0], g.bmin[1], g.bmin[2]};
    data.tileWidth = static_cast<float>(tileCells) * settings.cellSize;
    data.tileDepth = data.tileWidth;
    // The limits are powers of two that share the 22 bits: a 4 x 3 grid has 12 tiles, needs 4
    // bits, and gets maxTiles 16 and 1 << 18 = 262144 polygons per tile.
    data.maxTiles = 1 << tileBits;
    data.maxPolysPerTile = 1 << (kRefBits - tileBits);
    // Walking the slots in index order keeps the tile list the same for any thread count. Empty
    // tiles can be left out because each entry carries its own coordinates.
    for (int index = 0; index < tileCount; ++index) {
        auto& bytes = built[static_cast<std::size_t>(index)];
        if (!bytes.empty()) {
            data.tiles.push_back(NavMeshData::Tile{index % g.tilesX, index / g.tilesX, std::move(bytes)});
        }
    }
    if (data.tiles.empty()) {
        LogError("navmesh bake '{}': nothing walkable in {} triangles", settings.name, source.TriangleCount());
        return std::nullopt;
    }
    return data;
}

}  // namespace engine
