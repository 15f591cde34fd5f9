#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_cache.hpp"
#include "tests/engine/navigation/test_town.hpp"
#include "tests/support/temp_dir.hpp"

using engine::NavMeshCache;
using engine::NavMeshData;

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

int TempFiles(const std::filesystem::path& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        count += entry.path().extension() == ".tmp" ? 1 : 0;
    }
    return count;
}

class NavMeshCacheTest : public ::testing::Test {
protected:
    void TearDown() override { engine::NavMesh::Clear(); }

    TempDir dir;
    engine::NavMeshSource town = test_town::Build();
    engine::NavMeshBuildSettings settings = test_town::CarSettings();
};

TEST_F(NavMeshCacheTest, SecondLoadIsServedFromDiskWithoutBaking) {
    NavMeshCache cache(dir / "navmesh");
    const auto baked = cache.LoadOrBake(town, settings);
    ASSERT_TRUE(baked.has_value());
    EXPECT_EQ(cache.bakeCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(cache.FileFor(town, settings)));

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
    moved.AddBox({2, 0, 60}, {8, 5, 66}, engine::NavArea::kNotWalkable);
    ASSERT_TRUE(cache.LoadOrBake(moved, settings).has_value());
    EXPECT_EQ(cache.bakeCount(), 2);
    EXPECT_NE(cache.FileFor(moved, settings), firstFile);

    engine::NavMeshBuildSettings wider = settings;
    wider.agentRadius = 2.0f;
    EXPECT_NE(NavMeshCache::Key(town, wider), NavMeshCache::Key(town, settings));
    ASSERT_TRUE(cache.LoadOrBake(town, wider).has_value());
    EXPECT_EQ(cache.bakeCount(), 3);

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
    ASSERT_GT(good.size(), 64u);

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string badChecksum = good;
    badChecksum[good.size() - 7] = static_cast<char>(badChecksum[good.size() - 7] ^ 0x5a);
    std::string badKey = good;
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
        dir.Write(file.filename().string(), c.bytes);
        NavMeshCache cache(dir.path());
        const auto data = cache.LoadOrBake(town, settings);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(cache.rejectedCount(), 1);
        EXPECT_EQ(cache.bakeCount(), 1);
        EXPECT_TRUE(SameTiles(*data, *reference));
        EXPECT_EQ(ReadAll(file), good);
        EXPECT_EQ(TempFiles(dir.path()), 0);
    }
}

TEST_F(NavMeshCacheTest, UnwritableFolderStillReturnsTheBake) {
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
        EXPECT_EQ(engine::Log::WarningCount() - warnings, 1);
        EXPECT_EQ(cache.bakeCount(), 2);
    }
    {
        SCOPED_TRACE("the cache file is a folder");
        NavMeshCache cache(dir / "navcache");
        std::filesystem::create_directories(cache.FileFor(town, settings));
        const int warnings = engine::Log::WarningCount();
        const auto data = cache.LoadOrBake(town, settings);
        ASSERT_TRUE(data.has_value());
        EXPECT_TRUE(engine::NavMesh::Load(*data));
        EXPECT_EQ(cache.rejectedCount(), 1);
        EXPECT_EQ(engine::Log::WarningCount() - warnings, 1);
        EXPECT_TRUE(cache.LoadOrBake(town, walker).has_value());
        EXPECT_TRUE(std::filesystem::is_regular_file(cache.FileFor(town, walker)))
            << "other meshes are still stored";
    }
}

}  // namespace
