#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/vector2.hpp"

namespace game {

/// Keeps a top-anchored HUD panel clear of the advertising banner: while the banner shows, the
/// panel's anchored position sits `offset` canvas units lower than where it was built; when the
/// banner goes (or ads are off) it returns. The banner and the HUD share the top centre.
class BannerClearance final : public engine::Behaviour {
public:
    /// Canvas units to move down while the banner shows (the banner's height and a gap), ≥ 0.
    float offset = 90.0f;

    void Start() override;
    void LateUpdate() override;

    /// True when the process's banner is on screen now.
    [[nodiscard]] static bool BannerShown();

private:
    engine::Vector2 built_;
    bool lowered_ = false;
};

}  // namespace game
