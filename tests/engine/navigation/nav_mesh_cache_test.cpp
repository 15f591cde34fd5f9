/*
 * Tests a disk cache that hands back a stored navigation mesh when one matches the geometry and
 * settings, and bakes otherwise. LoadOrBake looks in the shipped folders in order, then in the
 * cache folder, and finally bakes and stores the result; counters for shipped, hit, rejected and
 * baked meshes show which way a call went. Damaged files are made by changing bytes of a good one.
 * Tests mostly open a new cache on the same folder, so that counters start at zero while the files
 * remain.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_cache.hpp"
#include "tests/engine/navigation/test_town.hpp"
#include "tests/support/temp_dir.hpp"

using engine::NavMeshCache;
using engine::NavMeshData;

namespace {

// Binary mode keeps the bytes exact on platforms that translate line ends. A file that cannot be
// opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Tiles are compared by position in the list, so the same tiles in another order count as
// different.
bool SameTiles(const NavMeshData& a, const NavMeshData& b) {
    if (a.tiles.size() != b.tiles.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.tiles.size(); ++i) {
        if (a.tiles[i].x != b.tiles[i].x || a.tiles[i].z != b.tiles[i].z ||
            a.tiles[i].bytes != b.tiles[i].bytes) {
            return false;
        }
    }
    return true;
}

// Counts leftover .tmp files directly in the folder, without descending. Zero after a store means
// no half-finished file stayed behind.
int TempFiles(const std::filesystem::path& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        count += entry.path().extension() == ".tmp" ? 1 : 0;
    }
    return count;
}

class NavMeshCacheTest : public ::testing::Test {
protected:
    // Some tests load their result into the static NavMesh, which would otherwise leak into the
    // next test.
    void TearDown() override { engine::NavMesh::Clear(); }

    TempDir dir;
    engine::NavMeshSource town = test_town::Build();
    engine::NavMeshBuildSettings settings = test_town::CarSettings();
};

TEST_F(NavMeshCacheTest, SecondLoadIsServedFromDiskWithoutBaking) {
    // The folder does not exist yet; the cache has to create it when it stores the first mesh.
    NavMeshCache cache(dir / "navmesh");
    const auto baked = cache.LoadOrBake(town, settings);
    ASSERT_TRUE(baked.has_value());
    EXPECT_EQ(cache.bakeCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(cache.FileFor(town, settings)));

    // A second cache object has nothing in memory, so a hit here can only come from the file.
    NavMeshCache reopened(dir / "navmesh");
    const auto cached = reopened.LoadOrBake(town, settings);
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(reopened.bakeCount(), 0);
    EXPECT_EQ(reopened.hitCount(), 1);
    EXPECT_TRUE(SameTiles(*baked, *cached));
    EXPECT_FLOAT_EQ(cached->origin.x, baked->origin.x);
    EXPECT_EQ(cached->maxPolysPerTile, baked->maxPolysPerTile);
    EXPECT_TRUE(engine::NavMesh::Load(*cached));
    EXPECT_EQ(TempFiles(dir / "navmesh"), 0);
}

TEST_F(NavMeshCacheTest, ChangedGeometryOrSettingsRebake) {
    NavMeshCache cache(dir.path());
    ASSERT_TRUE(cache.LoadOrBake(town, settings).has_value());
    const auto firstFile = cache.FileFor(town, settings);

    engine::NavMeshSource moved = town;
    // One added box changes the geometry, and with it the key and the file name, so the first mesh
    // stays on disk beside the new one.
    moved.AddBox({2, 0, 60}, {8, 5, 66}, engine::NavArea::kNotWalkable);
    ASSERT_TRUE(cache.LoadOrBake(moved, settings).has_value());
    EXPECT_EQ(cache.bakeCount(), 2);
    EXPECT_NE(cache.FileFor(moved, settings), firstFile);

    engine::NavMeshBuildSettings wider = settings;
    wider.agentRadius = 2.0f;
    EXPECT_NE(NavMeshCache::Key(town, wider), NavMeshCache::Key(town, settings));
    ASSERT_TRUE(cache.LoadOrBake(town, wider).has_value());
    EXPECT_EQ(cache.bakeCount(), 3);

    // The thread count is left out of the key, so changing it finds the existing file and the bake
    // count stays at 3.
    engine::NavMeshBuildSettings moreThreads = settings;
    moreThreads.threadCount = 8;
    EXPECT_EQ(NavMeshCache::Key(town, moreThreads), NavMeshCache::Key(town, settings));
    ASSERT_TRUE(cache.LoadOrBake(town, moreThreads).has_value());
    EXPECT_EQ(cache.bakeCount(), 3);
}

TEST_F(NavMeshCacheTest, DamagedFilesAreRebakedAndReplaced) {
    NavMeshCache first(dir.path());
    const auto reference = first.LoadOrBake(town, settings);
    ASSERT_TRUE(reference.has_value());
    const auto file = first.FileFor(town, settings);
    const std::string good = ReadAll(file);
    // Makes sure the byte offsets changed below exist and that the byte seventh from the end lies
    // in the payload, past the 40-byte header.
    ASSERT_GT(good.size(), 64u);

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string badChecksum = good;
    // XOR with a nonzero value is certain to change the byte, so the payload no longer matches the
    // stored checksum.
    badChecksum[good.size() - 7] = static_cast<char>(badChecksum[good.size() - 7] ^ 0x5a);
    std::string badKey = good;
    // The file keeps its name but now states a different key inside, so finding it by name is not
    // enough to accept it.
    badKey[16] = static_cast<char>(badKey[16] ^ 1);
    const Case cases[] = {
        {"bad magic", badMagic},
        {"bad checksum", badChecksum},
        {"other key", badKey},
        {"truncated payload", good.substr(0, good.size() / 2)},
        {"truncated header", good.substr(0, 20)},
        {"empty", ""},
        {"longer than stated", good + "junk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cache folder is the temp folder itself, so this overwrites the very file the next
        // cache will look up.
        dir.Write(file.filename().string(), c.bytes);
        NavMeshCache cache(dir.path());
        const auto data = cache.LoadOrBake(town, settings);
        ASSERT_TRUE(data.has_value());
        // One rejection followed by one bake: the damage is noticed, not skipped as a missing file
        // would be.
        EXPECT_EQ(cache.rejectedCount(), 1);
        EXPECT_EQ(cache.bakeCount(), 1);
        EXPECT_TRUE(SameTiles(*data, *reference));
        // Demands byte equality with the first file, which also requires that baking the same
        // input twice gives the same bytes.
        EXPECT_EQ(ReadAll(file), good);
        EXPECT_EQ(TempFiles(dir.path()), 0);
    }
}

TEST_F(NavMeshCacheTest, UnwritableFolderStillReturnsTheBake) {
    // A regular file stands where a parent folder is needed, so creating the cache folder must
    // fail whatever the user's permissions are.
    const auto blocker = dir.Write("not-a-folder", "x");
    NavMeshCache cache(blocker / "navmesh");
    const auto data = cache.LoadOrBake(town, settings);
    ASSERT_TRUE(data.has_value());
    EXPECT_FALSE(data->tiles.empty());
}

// A cache that cannot be used must not cost the city its navigation: the meshes are baked in
// memory and the fault is reported once.
TEST_F(NavMeshCacheTest, CacheThatCannotBeReadOrWrittenBakesInMemoryWithOneLogLine) {
    const engine::NavMeshBuildSettings walker = test_town::WalkerSettings();
    {
        SCOPED_TRACE("the cache folder is a file");
        NavMeshCache cache(dir.Write("navcache-file", "x"));
        const int warnings = engine::Log::WarningCount();
        EXPECT_TRUE(cache.LoadOrBake(town, settings).has_value());
        EXPECT_TRUE(cache.LoadOrBake(town, walker).has_value());
        // Two meshes fail to be stored but only one warning appears, so the report is made once
        // per cache, not once per mesh.
        EXPECT_EQ(engine::Log::WarningCount() - warnings, 1);
        EXPECT_EQ(cache.bakeCount(), 2);
    }
    {
        SCOPED_TRACE("the cache file is a folder");
        NavMeshCache cache(dir / "navcache");
        // Creates the cache folder and, inside it, a folder with the mesh file's own name. The
        // path exists but cannot be read as a file.
        std::filesystem::create_directories(cache.FileFor(town, settings));
        const int warnings = engine::Log::WarningCount();
        const auto data = cache.LoadOrBake(town, settings);
        ASSERT_TRUE(data.has_value());
        EXPECT_TRUE(engine::NavMesh::Load(*data));
        // Something present but unreadable counts as rejected, unlike a missing file. The failed
        // read and the bake after it still give a single warning.
        EXPECT_EQ(cache.rejectedCount(), 1);
        EXPECT_EQ(engine::Log::WarningCount() - warnings, 1);
        EXPECT_TRUE(cache.LoadOrBake(town, walker).has_value());
        EXPECT_TRUE(std::filesystem::is_regular_file(cache.FileFor(town, walker)))
            << "other meshes are still stored";
    }
}

// Shipped folders: meshes baked with the game, read before the cache and never written.
class ShippedNavMeshTest : public NavMeshCacheTest {
protected:
    // Bakes the reference into a folder of its own, so the cache and shipped folders used by the
    // tests start out absent.
    void SetUp() override {
        NavMeshCache baker(dir / "baked");
        reference = baker.LoadOrBake(town, settings);
        ASSERT_TRUE(reference.has_value());
        good = ReadAll(baker.FileFor(town, settings));
        // Resealed edits bytes 112 to 115, so the file must reach well beyond them.
        ASSERT_GT(good.size(), 200u);
        // The name depends on geometry and settings, so a shipped file is found only under the
        // name the cache would give it.
        name = NavMeshCache::FileName(town, settings);
    }

    // A shipped folder whose file for the town holds `bytes`.
    std::filesystem::path Shipped(const std::string& folder, const std::string& bytes) const {
        // Calling this again with the same folder replaces the file, which the loop over damaged
        // files relies on.
        std::filesystem::create_directories(dir / folder);
        dir.Write(folder + "/" + name, bytes);
        return dir / folder;
    }

    // The good file with its first tile's vertex count raised and the checksum recomputed: only
    // the mesh check can refuse it.
    [[nodiscard]] std::string Resealed() const {
        // 40-byte file header, then grid origin, tile size, capacities and tile count (32 bytes),
        // then the first tile's x, z and size (12 bytes), then its Detour header, whose vertex
        // count is the eighth 32-bit field.
        constexpr std::size_t kPayload = 40;
        // Comes to 40 + 32 + 12 + 28 = 112 in the file. The payload copy below starts after the
        // header, so there the field sits at 112 - 40 = 72.
        constexpr std::size_t kVertCount = kPayload + 32 + 12 + 7 * 4;
        std::vector<unsigned char> payload(good.begin() + kPayload, good.end());
        std::int32_t verts = 0;
        // Copying through memcpy avoids reading an int from a byte buffer that may not be aligned
        // for it.
        std::memcpy(&verts, payload.data() + (kVertCount - kPayload), sizeof verts);
        verts += 1000;
        std::memcpy(payload.data() + (kVertCount - kPayload), &verts, sizeof verts);
        // Sealing under the right key gives a valid header and checksum, so those checks pass and
        // the false vertex count is reached.
        const std::vector<unsigned char> file = NavMeshCache::Seal(NavMeshCache::Key(town, settings), payload);
        return {file.begin(), file.end()};
    }

    std::optional<NavMeshData> reference;
    std::string good;
    std::string name;
};

TEST_F(ShippedNavMeshTest, SoundShippedMeshIsUsedBeforeTheCacheAndNothingIsWritten) {
    const auto shipped = Shipped("shipped", good);
    // The first folder does not exist, so the search has to go on to the second.
    NavMeshCache cache(dir / "cache", {dir / "absent", shipped});
    const auto data = cache.LoadOrBake(town, settings);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(cache.shippedCount(), 1);
    EXPECT_EQ(cache.hitCount(), 0);
    EXPECT_EQ(cache.bakeCount(), 0);
    EXPECT_EQ(cache.rejectedCount(), 0) << "a shipped folder without the file is passed over quietly";
    EXPECT_TRUE(SameTiles(*data, *reference));
    EXPECT_TRUE(engine::NavMesh::Load(*data));
    // Not even the folder is created, so a game with complete shipped meshes needs no writable
    // place.
    EXPECT_FALSE(std::filesystem::exists(dir / "cache")) << "a shipped mesh is not copied into the cache";
}

TEST_F(ShippedNavMeshTest, ShippedMeshOfAnotherInputIsNotUsed) {
    const auto shipped = Shipped("shipped", good);
    engine::NavMeshSource changed = town;
    changed.AddBox({2, 0, 60}, {8, 5, 66}, engine::NavArea::kNotWalkable);
    engine::NavMeshBuildSettings wider = settings;
    wider.agentRadius = 2.0f;
    // Once with other geometry and once with other settings. Both share one cache folder, yet each
    // must bake, because the first result is stored under a different key.
    for (const auto& [source, built] : {std::pair{changed, settings}, std::pair{town, wider}}) {
        NavMeshCache cache(dir / "cache", {shipped});
        ASSERT_TRUE(cache.LoadOrBake(source, built).has_value());
        EXPECT_EQ(cache.shippedCount(), 0);
        EXPECT_EQ(cache.bakeCount(), 1);
    }
}

TEST_F(ShippedNavMeshTest, RefusedShippedMeshFallsBackToTheCacheThenToABake) {
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string badChecksum = good;
    badChecksum[good.size() - 7] = static_cast<char>(badChecksum[good.size() - 7] ^ 0x5a);
    std::string otherKey = good;
    otherKey[16] = static_cast<char>(otherKey[16] ^ 1);
    std::string badVersion = good;
    // Byte 8 holds the format version; the rest of the file stays as it was.
    badVersion[8] = static_cast<char>(badVersion[8] + 1);
    const std::pair<const char*, std::string> damages[] = {
        {"bad magic", badMagic},
        {"bad checksum", badChecksum},
        {"stored under another key", otherKey},
        {"other format version", badVersion},
        {"edited and resealed", Resealed()},
        {"truncated payload", good.substr(0, good.size() / 2)},
        {"truncated header", good.substr(0, 20)},
        {"empty", ""},
        {"longer than stated", good + "junk"},
    };
    for (const auto& [damage, bytes] : damages) {
        SCOPED_TRACE(damage);
        const auto shipped = Shipped("shipped", bytes);
        // Clears what the previous damage case stored; otherwise the first block below would find
        // a mesh and not bake.
        std::filesystem::remove_all(dir / "cache");
        {
            SCOPED_TRACE("no cache: baked and stored in the cache");
            NavMeshCache cache(dir / "cache", {shipped});
            const int warnings = engine::Log::WarningCount();
            const auto data = cache.LoadOrBake(town, settings);
            ASSERT_TRUE(data.has_value());
            EXPECT_EQ(cache.rejectedCount(), 1);
            EXPECT_EQ(cache.shippedCount(), 0);
            EXPECT_EQ(cache.bakeCount(), 1);
            EXPECT_EQ(engine::Log::WarningCount() - warnings, 1) << "one line names the refused file";
            EXPECT_TRUE(SameTiles(*data, *reference));
            // The bake goes into the cache folder under the usual name, with the same bytes as the
            // undamaged file.
            EXPECT_EQ(ReadAll(cache.FileFor(town, settings)), good);
        }
        {
            SCOPED_TRACE("a sound cache: read from it");
            // Depends on the block above, which has just stored a sound mesh. The shipped file is
            // tried and refused again, then the cache supplies the mesh without a bake.
            NavMeshCache cache(dir / "cache", {shipped});
            ASSERT_TRUE(cache.LoadOrBake(town, settings).has_value());
            EXPECT_EQ(cache.rejectedCount(), 1);
            EXPECT_EQ(cache.hitCount(), 1);
            EXPECT_EQ(cache.bakeCount(), 0);
        }
        EXPECT_EQ(ReadAll(shipped / name), bytes) << "a shipped folder is never written";
    }
}

TEST_F(ShippedNavMeshTest, ShippedFoldersAreTriedInOrder) {
    const auto damaged = Shipped("damaged", Resealed());
    const auto sound = Shipped("sound", good);
    const auto unreadable = dir / "unreadable";
    // A folder takes the place of the mesh file, so the path exists but cannot be read.
    std::filesystem::create_directories(unreadable / name);
    {
        SCOPED_TRACE("refused files before a sound one");
        NavMeshCache cache(dir / "cache", {damaged, unreadable, sound});
        ASSERT_TRUE(cache.LoadOrBake(town, settings).has_value());
        // Two refusals, one for the resealed file and one for the folder, do not end the search;
        // the third entry is still used.
        EXPECT_EQ(cache.rejectedCount(), 2);
        EXPECT_EQ(cache.shippedCount(), 1);
        EXPECT_EQ(cache.bakeCount(), 0);
    }
    {
        SCOPED_TRACE("the first sound one wins");
        NavMeshCache cache(dir / "cache", {sound, damaged});
        ASSERT_TRUE(cache.LoadOrBake(town, settings).has_value());
        // No rejection shows that the search stopped at the first sound file and did not look at
        // the damaged one behind it.
        EXPECT_EQ(cache.rejectedCount(), 0);
        EXPECT_EQ(cache.shippedCount(), 1);
    }
}

}  // namespace
