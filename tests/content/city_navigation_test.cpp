/*
 * Checks where a city's two navigation meshes come from: a shipped folder, the cache folder or a
 * fresh bake. Ship writes both meshes into a folder; Load looks in the shipped folders first, then
 * in the cache, and bakes as a last resort. Its status counts the source of the car mesh and
 * reports the walker mesh as deferred until it is first needed. Most tests use a tiny hand-made
 * city to keep bakes short, and the last one uses the game's own. Loaded meshes are global, so the
 * fixture clears them after each test.
 */
#include "content/city/city_navigation.hpp"

#include "content/city/city_layout.hpp"
#include "content/city/city_scene.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_builder.hpp"
#include "engine/navigation/nav_mesh_cache.hpp"
#include "tests/content/shared_nav_cache.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using content::CityLayout;
using content::CityNavigation;
using engine::NavMeshBuildSettings;
using engine::NavMeshCache;

std::string ReadAll(const std::filesystem::path& path) {
    // Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that
    // cannot be opened reads as an empty string and so shows up as a mismatch.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cache file bytes of a fresh bake of `source` with `settings`.
std::string BakedBytes(const engine::NavMeshSource& source, const NavMeshBuildSettings& settings) {
    const std::optional<engine::NavMeshData> data = engine::NavMeshBuilder::Bake(source, settings);
    // The failure is recorded without ending the test; the empty string then fails the caller's
    // comparison with a real file as well.
    if (!data) {
        ADD_FAILURE() << settings.name << " does not bake";
        return {};
    }
    const std::vector<unsigned char> bytes = NavMeshCache::Encode(NavMeshCache::Key(source, settings), *data);
    return {bytes.begin(), bytes.end()};
}

// A city quick to bake: one road with a plaza along it (`plazaDepth` metres deep).
CityLayout SmallCity(float plazaDepth = 24.0f) {
    // The fields are filled by hand, without the generator. The road is 12 m wide along y = 0, so
    // its edge lies at 6, exactly where the plaza begins; the default depth takes the plaza from 6
    // to 30.
    CityLayout city;
    city.seed = 5;
    city.roads.push_back(content::CityRoad{{-40.0f, 0.0f}, {40.0f, 0.0f}, 12.0f});
    content::CityBlock plaza;
    plaza.kind = content::CityBlock::Kind::Plaza;
    plaza.pieces.push_back(content::CityPolygon::Rectangle(-40.0f, 6.0f, 40.0f, 6.0f + plazaDepth));
    city.blocks.push_back(plaza);
    return city;
}

const std::vector<NavMeshBuildSettings> kBoth{NavMeshBuildSettings::Car(), NavMeshBuildSettings::Walker()};

class CityNavigationTest : public ::testing::Test {
protected:
    // Without this a walker mesh left by one test would satisfy WalkersLoaded in the next.
    void TearDown() override { engine::NavMesh::Clear(); }

    // Load leaves the walker mesh deferred, so tests ask this before they look at which files its
    // loading produced.
    [[nodiscard]] bool WalkersLoaded() const {
        return engine::NavMesh::IsLoaded(NavMeshBuildSettings::kWalkerAgentType);
    }

    TempDir dir;
};

TEST_F(CityNavigationTest, ShipWritesBothMeshesAsBakedUnderTheirCacheNamesAndDropsStaleOnes) {
    const auto shipped = dir / "shipped";
    std::filesystem::create_directories(shipped);
    // The name has the form of a mesh file but belongs to no current key, so Ship has to recognise
    // it as stale. README shows that the folder is not simply emptied.
    dir.Write("shipped/car-0123456789abcdef.navmesh", "an older city");
    dir.Write("shipped/README", "kept");
    const CityLayout city = SmallCity();
    // Ship returns an empty string on success and the reason otherwise.
    ASSERT_EQ(CityNavigation::Ship(city, shipped), "");

    const engine::NavMeshSource source = CityNavigation::Source(city);
    for (const NavMeshBuildSettings& settings : kBoth) {
        SCOPED_TRACE(settings.name);
        const auto file = shipped / NavMeshCache::FileName(source, settings);
        EXPECT_EQ(ReadAll(file), BakedBytes(source, settings)) << "byte for byte what a bake stores";
    }
    EXPECT_FALSE(std::filesystem::exists(shipped / "car-0123456789abcdef.navmesh"));
    EXPECT_EQ(ReadAll(shipped / "README"), "kept") << "only mesh files are replaced";
}

TEST_F(CityNavigationTest, ShipIntoAFolderThatCannotBeWrittenSaysWhy) {
    // A regular file stands where the parent folder should be, so creating the folder fails
    // whatever rights the user has.
    const auto blocker = dir.Write("not-a-folder", "x");
    const std::string error = CityNavigation::Ship(SmallCity(), blocker / "navigation");
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

TEST_F(CityNavigationTest, ShippedMeshesComeBeforeTheCacheAndNothingIsBakedOrWritten) {
    const CityLayout city = SmallCity();
    ASSERT_EQ(CityNavigation::Ship(city, dir / "shipped"), "");
    const CityNavigation::Status status = CityNavigation::Load(city, dir / "cache", {dir / "shipped"});
    EXPECT_TRUE(status.loaded) << status.error;
    // The counts describe the moment Load returns: the car mesh came from the shipped folder and
    // the walker mesh is still waiting.
    EXPECT_EQ(status.shipped, 1);
    EXPECT_EQ(status.cached, 0);
    EXPECT_EQ(status.baked, 0);
    EXPECT_EQ(status.deferred, 1);
    // Must come before the check of the cache folder, because the walker mesh could otherwise
    // still be baked or written afterwards.
    EXPECT_TRUE(WalkersLoaded());
    EXPECT_FALSE(std::filesystem::exists(dir / "cache")) << "the walker mesh came from the shipped folder too";
}

TEST_F(CityNavigationTest, ShippedMeshesOfAnotherCityAreNotUsed) {
    ASSERT_EQ(CityNavigation::Ship(SmallCity(), dir / "shipped"), "");
    // A plaza 30 m deep instead of 24 changes the navigation source and with it the key, so the
    // shipped files no longer match by name.
    const CityLayout changed = SmallCity(30.0f);
    const CityNavigation::Status status = CityNavigation::Load(changed, dir / "cache", {dir / "shipped"});
    EXPECT_TRUE(status.loaded) << status.error;
    EXPECT_EQ(status.shipped, 0);
    // Only the car mesh has been baked when Load returns. The walker mesh follows in
    // WalkersLoaded, which is why both files are expected in the cache below.
    EXPECT_EQ(status.baked, 1);
    EXPECT_TRUE(WalkersLoaded());
    const engine::NavMeshSource source = CityNavigation::Source(changed);
    for (const NavMeshBuildSettings& settings : kBoth) {
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / "cache" / NavMeshCache::FileName(source, settings)))
            << settings.name << " baked into the cache";
    }
}

TEST_F(CityNavigationTest, DamagedShippedMeshesFallBackToTheCache) {
    const CityLayout city = SmallCity();
    // Fills the cache before anything is shipped: Load stores the car mesh, and the WalkersLoaded
    // call after it stores the walker mesh.
    ASSERT_TRUE(CityNavigation::Load(city, dir / "cache").loaded);
    ASSERT_TRUE(WalkersLoaded());
    ASSERT_EQ(CityNavigation::Ship(city, dir / "shipped"), "");
    const engine::NavMeshSource source = CityNavigation::Source(city);
    for (const NavMeshBuildSettings& settings : kBoth) {
        const auto file = dir / "shipped" / NavMeshCache::FileName(source, settings);
        const std::string good = ReadAll(file);
        // Cutting 9 bytes off the end leaves the file name valid, so the file is still found and
        // the damage shows only when its contents are read.
        dir.Write("shipped/" + file.filename().string(), good.substr(0, good.size() - 9));
    }
    const CityNavigation::Status status = CityNavigation::Load(city, dir / "cache", {dir / "shipped"});
    EXPECT_TRUE(status.loaded) << status.error;
    EXPECT_EQ(status.shipped, 0);
    EXPECT_EQ(status.cached, 1);
    EXPECT_EQ(status.baked, 0);
    EXPECT_TRUE(WalkersLoaded());
}

// The meshes the build ships are those of the game's city, and exactly what a bake makes, so the
// cars drive the same paths whichever way the mesh arrived.
TEST_F(CityNavigationTest, TheBuildShipsTheGameCitysMeshesAsABakeMakesThem) {
    const std::filesystem::path shipped = content::testing::SharedNavCache::ShippedFolder();
    // An empty path means this build has no shipped meshes, which is a reason to skip and not a
    // failure.
    if (shipped.empty()) {
        GTEST_SKIP() << "this build ships no navigation meshes";
    }
    const CityLayout city = CityLayout::Generate(content::CityScene::kSeed);
    // The cache folder starts out absent, so the shipped folder is the only source that avoids a
    // bake.
    const CityNavigation::Status status = CityNavigation::Load(city, dir / "cache", {shipped});
    EXPECT_TRUE(status.loaded) << status.error;
    EXPECT_EQ(status.shipped, 1);
    EXPECT_EQ(status.baked, 0);
    EXPECT_TRUE(WalkersLoaded());
    EXPECT_FALSE(std::filesystem::exists(dir / "cache"));
    // The car mesh is compared; the walker mesh, nine tenths of the bake, comes from the same code.
    NavMeshBuildSettings car = NavMeshBuildSettings::Car();
    // The changed thread count also goes into FileName and Bake below, so neither the file's name
    // nor its bytes may depend on it.
    car.threadCount = content::testing::SharedNavCache::kBakeThreads;
    const engine::NavMeshSource source = CityNavigation::Source(city);
    EXPECT_EQ(ReadAll(shipped / NavMeshCache::FileName(source, car)), BakedBytes(source, car));
}

}  // namespace
