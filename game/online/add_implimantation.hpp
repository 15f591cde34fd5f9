#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace game {

/// The ad operations buttons and scene events call. One per process: it survives scene
/// changes, and a later one removes itself. Both ad requests show an interstitial (when one is
/// ready); the banner requests do nothing, the wrapper keeps the banner.
class AddImplimantation : public engine::Behaviour {
public:
    /// The live one, else nullptr.
    [[nodiscard]] static AddImplimantation* instance() { return instance_.Get(); }

    /// AdvertisingWrapper::ShowStaticAdd.
    void AddIntersial();
    /// AdvertisingWrapper::ShowStaticAdd.
    void AddRewaded();
    /// Nothing.
    void ShowBanner() {}
    /// Nothing.
    void HideBanner() {}

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<AddImplimantation> instance_;
};

}  // namespace game
