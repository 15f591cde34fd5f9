/*
 * Bakes navigation meshes from the test town, damages copies of them, and checks that
 * NavMeshDataCheck::Problem describes the damage and NavMesh::Load turns the data away. An empty
 * problem string means the data is accepted. Byte-level damage goes through Tile, which finds its
 * offsets from the counts in the tile's own header. The loaded meshes are state shared through
 * NavMesh's static functions, so the fixture clears them around each test. Tampered tiles also go
 * through a cache file, which must be rejected and baked again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_builder.hpp"
#include "engine/navigation/nav_mesh_cache.hpp"
#include "engine/navigation/nav_mesh_data_check.hpp"
#include "tests/engine/navigation/test_town.hpp"
#include "tests/support/temp_dir.hpp"

using engine::NavMesh;
using engine::NavMeshCache;
using engine::NavMeshData;
using engine::NavMeshDataCheck;

namespace {

// Detour's tile layout (version 7, 32-bit references): a 100-byte header of 4-byte fields, then
// vertices (12 bytes each), polygons (32), links (12), detail meshes (12), detail vertices (12),
// detail triangles (4) and tree nodes (16).
enum HeaderField {
    kMagic = 0,
    kX = 2,
    kPolyCount = 6,
    kVertCount = 7,
    kMaxLinkCount = 8,
    kDetailMeshCount = 9,
    kDetailTriCount = 11,
    kBvNodeCount = 12,
    kOffMeshBase = 14,
    // A float in the last four header bytes (4 * 24 = 96 to 99), so it goes through Write with a
    // float value; Field and SetField handle ints.
    kBvQuantFactor = 24,
};

// Edits a baked tile in place by byte offset. Offsets are recomputed from the header at each call,
// so changing a count moves the sections behind it: take the offsets you need first. Nothing here
// checks bounds, so the tile must be whole when an edit starts.
class Tile {
public:
    explicit Tile(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    // Copies through memcpy because an offset into the byte vector need not suit T's alignment. T
    // must match the stored width: a polygon's vertex index is two bytes, a detail triangle's
    // corner one.
    template <class T>
    T Read(std::size_t at) const {
        T value;
        std::memcpy(&value, bytes_.data() + at, sizeof(T));
        return value;
    }
    template <class T>
    void Write(std::size_t at, T value) {
        std::memcpy(bytes_.data() + at, &value, sizeof(T));
    }
    [[nodiscard]] int Field(HeaderField f) const { return Read<int>(4u * f); }
    void SetField(HeaderField f, int value) { Write(4u * f, value); }

    [[nodiscard]] std::size_t Verts() const { return 100; }
    // With 10 vertices the polygons start at 100 + 12 * 10 = 220.
    [[nodiscard]] std::size_t Polys() const { return Verts() + 12u * Count(kVertCount); }
    [[nodiscard]] std::size_t DetailMeshes() const {
        return Polys() + 32u * Count(kPolyCount) + 12u * Count(kMaxLinkCount);
    }
    [[nodiscard]] std::size_t BvTree() const {
        const std::size_t detailVerts = DetailMeshes() + 12u * Count(kDetailMeshCount);
        // The detail vertex count is header field 10, which has no enumerator. The detail
        // triangles sit directly in front of the tree, so cases find them by stepping back 4 bytes
        // per triangle from here.
        return detailVerts + 12u * Read<int>(4u * 10) + 4u * Count(kDetailTriCount);
    }

private:
    // Widening to size_t keeps the offset products out of int arithmetic. A negative count would
    // wrap to an enormous offset.
    [[nodiscard]] std::size_t Count(HeaderField f) const { return static_cast<std::size_t>(Field(f)); }
    // Borrowed, not copied: the vector must outlive the Tile, and a case that shortens it shortens
    // the tile under test.
    std::vector<std::uint8_t>& bytes_;
};

class NavMeshDataCheckTest : public ::testing::Test {
protected:
    void SetUp() override { NavMesh::Clear(); }
    void TearDown() override { NavMesh::Clear(); }

    engine::NavMeshSource town = test_town::Build();
    engine::NavMeshBuildSettings settings = test_town::CarSettings();
};

// Guards against a check that is too strict: a single-tile car mesh, the same town cut into tiles
// of size 32 and a walker mesh must all yield no problem.
TEST_F(NavMeshDataCheckTest, EveryBakedMeshPasses) {
    engine::NavMeshBuildSettings tiled = settings;
    tiled.tileSize = 32;
    for (const engine::NavMeshBuildSettings& s : {settings, tiled, test_town::WalkerSettings()}) {
        const auto data = engine::NavMeshBuilder::Bake(town, s);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(NavMeshDataCheck::Problem(*data), "") << s.name << " tile size " << s.tileSize;
    }
}

// Each case edits the first tile as someone editing the cache file would (the file checksum is
// recomputed), as the crashes found had it: a raised link count corrupted the heap, a huge
// vertex count read far outside the tile.
TEST_F(NavMeshDataCheckTest, TamperedTilesAreRefusedBeforeDetourSeesThemAndTheCacheRebakes) {
    const auto reference = engine::NavMeshBuilder::Bake(town, settings);
    ASSERT_TRUE(reference.has_value());
    ASSERT_FALSE(reference->tiles.empty());
    // The expected text is a fragment of the problem message, so a case fails if the tile is
    // refused for a different reason. The edit also gets the raw vector, for the cases that change
    // the tile's length.
    struct Case {
        const char* name;
        std::function<void(Tile&, std::vector<std::uint8_t>&)> edit;
        const char* expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Raising the link count and dropping one byte reach the same message from two sides: the
    // counts ask for more bytes than the tile has.
    const std::vector<Case> cases = {
        {"raised link count", [](Tile& t, auto&) { t.SetField(kMaxLinkCount, 100000); }, "counts take"},
        {"huge vertex count", [](Tile& t, auto&) { t.SetField(kVertCount, 100000000); }, "vertices"},
        {"no links", [](Tile& t, auto&) { t.SetField(kMaxLinkCount, 0); }, "links"},
        {"no polygons", [](Tile& t, auto&) { t.SetField(kPolyCount, 0); }, "polygons"},
        {"negative count", [](Tile& t, auto&) { t.SetField(kDetailTriCount, -4); }, "negative"},
        {"off-mesh split", [](Tile& t, auto&) { t.SetField(kOffMeshBase, 1); }, "split"},
        {"detail meshes", [](Tile& t, auto&) { t.SetField(kDetailMeshCount, t.Field(kDetailMeshCount) - 1); },
         "split"},
        {"tree nodes", [](Tile& t, auto&) { t.SetField(kBvNodeCount, 3 * t.Field(kPolyCount)); },
         "tree nodes"},
        {"other magic", [](Tile& t, auto&) { t.SetField(kMagic, 0x12345678); }, "magic"},
        {"other cell", [](Tile& t, auto&) { t.SetField(kX, 3); }, "places it at"},
        {"quantisation", [](Tile& t, auto&) { t.Write(4u * kBvQuantFactor, 1e9f); }, "quantisation"},
        {"one byte short", [](Tile&, auto& bytes) { bytes.pop_back(); }, "counts take"},
        {"shorter than a header", [](Tile&, auto& bytes) { bytes.resize(60); }, "shorter than a tile header"},
        {"vertex not finite", [nan](Tile& t, auto&) { t.Write(t.Verts() + 4, nan); },
         "vertex 0 is not finite"},
        {"vertex outside the world", [](Tile& t, auto&) { t.Write(t.Verts(), 1e7f); }, "outside the world"},
        // Detour then finds no nearest edge on the polygon and follows a null pointer.
        {"no boundary edge",
         [](Tile& t, auto&) {
             // Clears the edge flags, the fourth byte of a triangle, throughout detail mesh 0. Its
             // record keeps the index of its first triangle at byte 4 and its triangle count at
             // byte 9. With base 2 and count 3 the bytes cleared are tris + 11, 15 and 19.
             const std::size_t tris = t.BvTree() - 4u * t.Field(kDetailTriCount);
             const auto base = t.Read<std::uint32_t>(t.DetailMeshes() + 4);
             const auto count = t.Read<std::uint8_t>(t.DetailMeshes() + 9);
             for (std::uint32_t i = 0; i < count; ++i) {
                 t.Write<std::uint8_t>(tris + 4u * (base + i) + 3, 0);
             }
         },
         "detail mesh 0 has no boundary edge"},
        // Shapes Detour's ray walk would circle in forever.
        {"folded polygon",
         [](Tile& t, auto&) {
             // Vertex indices are 16 bits each, from byte 4 of the polygon. Swapping the first two
             // turns a quad a, b, c, d into b, a, c, d, which crosses itself although each index
             // is still in range, so only a shape test can catch it.
             const auto first = t.Read<std::uint16_t>(t.Polys() + 4);
             t.Write<std::uint16_t>(t.Polys() + 4, t.Read<std::uint16_t>(t.Polys() + 6));
             t.Write<std::uint16_t>(t.Polys() + 6, first);
         },
         "polygon 0 is not convex"},
        {"neighbour not sharing the edge",
         [](Tile& t, auto&) {
             // The six neighbour slots start at byte 16. Zero means no neighbour and the 0x8000
             // bit marks a tile border, so the loop stops at the first link inside the tile. Links
             // hold the polygon index plus one: 2 (polygon 1) becomes 3, and another value such as
             // 5 becomes 2.
             for (std::size_t j = 0; j < 6; ++j) {
                 const auto nei = t.Read<std::uint16_t>(t.Polys() + 16 + 2 * j);
                 if (nei != 0 && (nei & 0x8000) == 0) {
                     t.Write<std::uint16_t>(t.Polys() + 16 + 2 * j, nei == 2 ? 3 : 2);
                     return;
                 }
             }
         },
         "do not share it"},
        {"vertex outside its tile", [](Tile& t, auto&) { t.Write(t.Verts(), t.Read<float>(4u * 21) + 5.0f); },
         "reaches outside its tile"},
        {"tile off its cell", [](Tile& t, auto&) { t.Write(4u * 18, t.Read<float>(4u * 18) + 3.0f); },
         "not those of its grid cell"},
        {"polygon vertex", [](Tile& t, auto&) { t.Write<std::uint16_t>(t.Polys() + 4, 0xfffe); },
         "uses vertex"},
        {"neighbour", [](Tile& t, auto&) { t.Write<std::uint16_t>(t.Polys() + 16, 0x7fff); }, "neighbour"},
        {"border side", [](Tile& t, auto&) { t.Write<std::uint16_t>(t.Polys() + 16, 0x8003); }, "neighbour"},
        {"polygon size", [](Tile& t, auto&) { t.Write<std::uint8_t>(t.Polys() + 30, 9); }, "vertices"},
        {"polygon type", [](Tile& t, auto&) { t.Write<std::uint8_t>(t.Polys() + 31, 0xc1); }, "type"},
        {"detail range", [](Tile& t, auto&) { t.Write<std::uint32_t>(t.DetailMeshes() + 4, 0x7fffffff); },
         "detail mesh 0"},
        {"detail corner",
         [](Tile& t, auto&) {
             // Points the first corner of the mesh's first triangle at vertex 200, which the check
             // must find to be out of range.
             const auto base = t.Read<std::uint32_t>(t.DetailMeshes() + 4);
             t.Write<std::uint8_t>(t.BvTree() - 4u * t.Field(kDetailTriCount) + 4u * base, 200);
         },
         "detail triangle"},
        {"tree leaf", [](Tile& t, auto&) { t.Write<int>(t.BvTree() + 12, 1 << 20); }, "tree node 0"},
        {"tree skip", [](Tile& t, auto&) { t.Write<int>(t.BvTree() + 12, std::numeric_limits<int>::min()); },
         "tree node 0"},
    };
    TempDir dir;
    // The key comes from the untouched inputs, so the file matches the request and has to be
    // rejected for its tile contents.
    const std::uint64_t key = NavMeshCache::Key(town, settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case keeps edits from piling up and leaves the reference whole for the
        // comparisons below.
        NavMeshData tampered = *reference;
        Tile tile(tampered.tiles.front().bytes);
        c.edit(tile, tampered.tiles.front().bytes);
        const std::string problem = NavMeshDataCheck::Problem(tampered);
        EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;

        // The good mesh is loaded first so that the refused load has something to lose: the
        // polygon count taken here must still hold afterwards.
        ASSERT_TRUE(NavMesh::Load(*reference));
        const int polygons = NavMesh::PolygonCount(settings.agentTypeID);
        EXPECT_FALSE(NavMesh::Load(tampered));
        EXPECT_EQ(NavMesh::PolygonCount(settings.agentTypeID), polygons) << "the loaded mesh stays";

        // A new cache object per case starts with fresh counters, which is why both are expected
        // to be exactly 1. The directory is shared, and each round writes the file name the cache
        // will look up.
        NavMeshCache cache(dir.path());
        const std::vector<unsigned char> file = NavMeshCache::Encode(key, tampered);
        dir.Write(cache.FileFor(town, settings).filename().string(),
                  std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
        const auto loaded = cache.LoadOrBake(town, settings);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(cache.rejectedCount(), 1);
        EXPECT_EQ(cache.bakeCount(), 1);
        // Comparing byte for byte relies on a bake giving the same result for the same inputs.
        EXPECT_EQ(loaded->tiles.front().bytes, reference->tiles.front().bytes);
    }
}

// Spoils the mesh-wide values around the tiles. Whatever problem is reported will do, since one
// edit can break several limits: a maxPolysPerTile of 1, for example, is also below what the tile
// holds.
TEST_F(NavMeshDataCheckTest, MeshCapacitiesAndGridOutsideDetourLimitsAreRefused) {
    const auto reference = engine::NavMeshBuilder::Bake(town, settings);
    ASSERT_TRUE(reference.has_value());
    struct Case {
        const char* name;
        std::function<void(NavMeshData&)> edit;
    };
    const std::vector<Case> cases = {
        {"tiles not a power of two", [](NavMeshData& d) { d.maxTiles = 3; }},
        {"no tiles", [](NavMeshData& d) { d.maxTiles = 0; }},
        {"too many tiles",
         [](NavMeshData& d) {
             d.maxTiles = 1 << 15;
             d.maxPolysPerTile = 1;
         }},
        {"no salt bits left",
         [](NavMeshData& d) {
             // Detour packs salt, tile and polygon into a 32-bit reference. 10 tile bits and 13
             // polygon bits leave 32 - 23 = 9 for the salt, one fewer than the 10 it requires.
             d.maxTiles = 1 << 10;
             d.maxPolysPerTile = 1 << 13;
         }},
        {"negative polygons", [](NavMeshData& d) { d.maxPolysPerTile = -8; }},
        {"fewer polygons than a tile holds", [](NavMeshData& d) { d.maxPolysPerTile = 1; }},
        {"zero tile width", [](NavMeshData& d) { d.tileWidth = 0.0f; }},
        {"tiles below a centimetre", [](NavMeshData& d) { d.tileDepth = 1e-4f; }},
        {"origin outside the world", [](NavMeshData& d) { d.origin.z = -2e6f; }},
        {"infinite origin", [](NavMeshData& d) { d.origin.x = std::numeric_limits<float>::infinity(); }},
        {"tile at the end of the int range",
         [](NavMeshData& d) {
             // The tile's x is stored twice, in the tile entry and at byte 8 of its header. Both
             // are set, because a mismatch between them is a separate problem, covered by the
             // "other cell" case above.
             const int x = std::numeric_limits<int>::max();
             d.tiles.front().x = x;
             std::memcpy(d.tiles.front().bytes.data() + 8, &x, sizeof(x));
         }},
        {"more tiles than room",
         [](NavMeshData& d) {
             d.maxTiles = 1;
             d.tiles.push_back(d.tiles.front());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshData data = *reference;
        c.edit(data);
        EXPECT_NE(NavMeshDataCheck::Problem(data), "");
        EXPECT_FALSE(NavMesh::Load(data));
    }
}

}  // namespace
