/*
 * Compares the district scenes loaded after a frame with those of the previous sample to see which
 * came and went, and adds up frame time while a load is running. The previous set, the loading
 * flag and the running time carry over between calls, so a skipped frame would distort the
 * figures.
 */
#include "app/district_watch.hpp"

#include "content/city/city_districts.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"

#include <algorithm>

namespace app {

void DistrictWatch::Sample(double frameMs) {
    bool loading = false;
    std::set<int> loaded;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        const engine::Scene scene = engine::SceneManager::GetSceneAt(i);
        if (!content::CityDistricts::IsDistrictScene(scene.name())) {
            continue;
        }
        if (scene.isLoaded()) {
            loaded.insert(scene.handle());
        } else {
            loading = true;
        }
    }
    if (loading && !loadingBefore_) {
        engine::LogInfo("districts: a district began loading ({} objects live)", engine::Object::LiveCount());
    }
    const bool changed = loaded != loadedNow_;
    // The flag from the previous sample keeps the frame in which a load finishes, when nothing is
    // loading any more.
    streamingFrame_ = loading || loadingBefore_ || changed;
    if (loading || loadingBefore_) {
        loadingMs_ += frameMs;
    }
    for (const int handle : loaded) {
        // Handles stay in seen_ after their scene unloads, so each handle counts as one load.
        if (seen_.insert(handle).second) {
            // Frames of 16, 20 and 18 ms, with the scene loading after the first two and in after
            // the third, give 54 ms.
            loadMsMax_ = std::max(loadMsMax_, loadingMs_);
            engine::LogInfo("districts: scene {} in, {:.0f} ms after its load began ({} objects live)",
                            engine::Scene(handle).name(), loadingMs_, engine::Object::LiveCount());
            loadingMs_ = 0.0;
        }
    }
    // loadedNow_ still holds the previous sample's scenes here; it is replaced only at the end.
    for (const int handle : loadedNow_) {
        if (loaded.count(handle) == 0) {
            engine::LogInfo("districts: scene {} out ({} objects live)", engine::Scene(handle).name(),
                            engine::Object::LiveCount());
        }
    }
    if (!loading) {
        loadingMs_ = 0.0;
    }
    if (streamingFrame_) {
        ++streamingFrames_;
        streamingFrameMsMax_ = std::max(streamingFrameMsMax_, frameMs);
    }
    loadingBefore_ = loading;
    loadedNow_ = std::move(loaded);
}

}  // namespace app
