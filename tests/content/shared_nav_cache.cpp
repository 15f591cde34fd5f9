#include "tests/content/shared_nav_cache.hpp"

#include "content/city/city_layout.hpp"
#include "content/city/city_navigation.hpp"
#include "content/city/city_scene.hpp"
#include "engine/core/log.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_cache.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace content::testing {
namespace {

namespace fs = std::filesystem;

// An exclusive flock on `path` for the object's lifetime; the kernel drops it if the process dies.
class FileLock {
public:
    explicit FileLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ < 0) {
            return;
        }
        int rc = 0;
        while ((rc = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (rc != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    [[nodiscard]] bool held() const noexcept { return fd_ >= 0; }

private:
    int fd_;
};

// Files of an older city or setting (their key is in the name) and temporary files left by a
// writer that died; only called under the lock, which every writer of the folder holds.
void RemoveStale(const fs::path& shared, const std::vector<fs::path>& keep) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(shared, ec)) {
        const fs::path& path = entry.path();
        if (entry.is_regular_file(ec) && path.filename() != ".lock" &&
            std::find(keep.begin(), keep.end(), path) == keep.end()) {
            fs::remove(path, ec);
        }
    }
}

// The build's own file of the mesh for `source` and `settings` when it is sound; empty otherwise.
fs::path SoundShippedFile(const engine::NavMeshSource& source, const engine::NavMeshBuildSettings& settings) {
    const fs::path shipped = SharedNavCache::ShippedFolder();
    if (shipped.empty()) {
        return {};
    }
    const fs::path file = shipped / engine::NavMeshCache::FileName(source, settings);
    std::string error;
    if (!engine::NavMeshCache::Read(file, engine::NavMeshCache::Key(source, settings), settings, error)) {
        engine::LogWarn("test navcache: the build's {}: {}; baking the mesh instead", file.string(), error);
        return {};
    }
    return file;
}

// The files of both meshes: the build's shipped ones when sound, else those in `shared`, baked
// there first when missing or unsound.
std::vector<fs::path> Fill(const fs::path& shared) {
    const CityLayout city = CityLayout::Generate(CityScene::kSeed);
    const engine::NavMeshSource source = CityNavigation::Source(city);
    engine::NavMeshCache cache(shared);
    std::vector<fs::path> files;
    for (engine::NavMeshBuildSettings settings :
         {engine::NavMeshBuildSettings::Car(), engine::NavMeshBuildSettings::Walker()}) {
        if (fs::path shipped = SoundShippedFile(source, settings); !shipped.empty()) {
            files.push_back(std::move(shipped));
            continue;
        }
        settings.threadCount = SharedNavCache::kBakeThreads;
        if (!cache.LoadOrBake(source, settings)) {
            ADD_FAILURE() << "the " << settings.name << " mesh of the city does not bake";
            continue;
        }
        files.push_back(cache.FileFor(source, settings));
    }
    if (cache.bakeCount() > 0) {
        RemoveStale(shared, files);
    }
    return files;
}

}  // namespace

fs::path SharedNavCache::ShippedFolder() {
#ifdef SIRENLINE_SHIPPED_NAVIGATION
    return SIRENLINE_SHIPPED_NAVIGATION;
#else
    return {};
#endif
}

fs::path SharedNavCache::Folder() {
    const char* root = std::getenv("SIRENLINE_TEST_TMP");
    if (root == nullptr || *root == '\0') {
        return {};
    }
    return fs::path(root) / "navcache";
}

void SharedNavCache::CopyInto(const fs::path& cacheFolder) {
    const fs::path shared = Folder();
    if (shared.empty()) {
        return;
    }
    std::error_code ec;
    fs::create_directories(shared, ec);
    std::vector<fs::path> files;
    {
        const FileLock lock(shared / ".lock");
        if (!lock.held()) {
            engine::LogWarn("test navcache: cannot lock {}: {}; this test bakes its own", shared.string(),
                            std::strerror(errno));
            return;
        }
        files = Fill(shared);
    }
    fs::create_directories(cacheFolder, ec);
    for (const fs::path& file : files) {
        fs::copy_file(file, cacheFolder / file.filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            engine::LogWarn("test navcache: cannot copy {} to {}: {}; this test bakes it", file.string(),
                            cacheFolder.string(), ec.message());
        }
    }
}

}  // namespace content::testing
