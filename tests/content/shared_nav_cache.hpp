#pragma once

#include <filesystem>

namespace content::testing {

/// The navigation meshes of the game's city, baked once for every test process of a build.
///
/// They are the meshes the build baked to ship with the game, when those are sound. Otherwise
/// they live in $SIRENLINE_TEST_TMP/navcache: the first process that needs them bakes them
/// there while it holds an exclusive lock on the folder's ".lock" file; later processes wait
/// for the lock, find sound files (NavMeshCache checks them and writes by temp file + rename,
/// so no reader ever sees half a file) and only read. A test gets copies in its own cache
/// folder, so whatever it does to its cache never reaches the other processes.
class SharedNavCache {
public:
    /// Worker threads of the one bake: a parallel test run must not oversubscribe the machine.
    static constexpr int kBakeThreads = 2;

    /// The shared folder; empty when SIRENLINE_TEST_TMP is unset (tests then bake for themselves).
    static std::filesystem::path Folder();
    /// The folder of the meshes the build ships with the game; empty when the tests do not know it.
    static std::filesystem::path ShippedFolder();
    /// Makes sure the shared folder holds the meshes of CityScene::kSeed (baking them if no
    /// process did), then copies them into `cacheFolder`. A failed bake is a test failure; a
    /// cache that cannot be shared is logged and leaves the test to bake on its own.
    static void CopyInto(const std::filesystem::path& cacheFolder);
};

}  // namespace content::testing
