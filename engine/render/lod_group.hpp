#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/bounds.hpp"

namespace engine {

class Camera;
class MeshRenderer;

/// Switches between up to five detail levels of one object by its height on screen.
///
/// Level i is shown while the object's screen-relative height (object size over the height
/// the view spans at its distance, 0..1+) is at least `lods[i].screenRelativeTransitionHeight`
/// and below the previous level's threshold; below the last threshold nothing is drawn.
/// Thresholds must decrease with the level. A renderer listed in a group but in no current
/// level (for instance after RemoveLevel) is not drawn while the group is enabled.
class LODGroup final : public Behaviour {
public:
    /// Most levels a group holds.
    static constexpr int kMaxLevels = 5;

    /// One detail level.
    struct LOD {
        /// Lowest screen-relative height (0..1) at which this level is shown.
        float screenRelativeTransitionHeight = 0.0f;
        std::vector<Ref<MeshRenderer>> renderers;
    };

    ~LODGroup() override;

    /// Replaces the levels (extra levels beyond five are dropped with a warning).
    void SetLODs(std::vector<LOD> lods);
    /// The levels.
    [[nodiscard]] const std::vector<LOD>& GetLODs() const noexcept { return lods_; }
    /// Number of levels.
    [[nodiscard]] int lodCount() const noexcept { return static_cast<int>(lods_.size()); }
    /// Removes level `index`; out of range is refused with a warning.
    void RemoveLevel(int index);
    /// Object size in metres used for the screen height; 0 = the largest edge of the renderers' bounds.
    float size = 0.0f;
    /// Screen-relative height (0..1+) of the group as `camera` sees it.
    [[nodiscard]] float ScreenRelativeHeight(const Camera& camera) const;
    /// The level `camera` would show (the forced level while one is set), or -1 when culled.
    [[nodiscard]] int SelectLevel(const Camera& camera) const;
    /// Chooses the level for `camera` and keeps it as currentLevel (done by the renderer per camera).
    int UpdateLevel(const Camera& camera);
    /// Shows level `index` whatever the screen height (clamped to the last level); a negative
    /// index goes back to choosing by screen height.
    void ForceLOD(int index) noexcept { forcedLevel_ = index < 0 ? -1 : index; }
    /// The forced level as given to ForceLOD, or -1 when levels follow the screen height.
    [[nodiscard]] int forcedLevel() const noexcept { return forcedLevel_; }
    /// Level chosen by the last UpdateLevel (-1 = culled); 0 before any.
    [[nodiscard]] int currentLevel() const noexcept { return currentLevel_; }
    /// World box around every listed renderer.
    [[nodiscard]] Bounds WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Every enabled group on an active object.
    static const std::vector<LODGroup*>& All();

private:
    void Relink();
    void Unlink();

    std::vector<LOD> lods_;
    int currentLevel_ = 0;
    int forcedLevel_ = -1;
};

}  // namespace engine
