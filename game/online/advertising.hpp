#pragma once

#include <functional>
#include <memory>

namespace game {

/// The rewarded-video side of the advertising service: whether a video is ready, and showing
/// one, which ends with whether the player watched it through. Main thread only.
class Advertising {
public:
    virtual ~Advertising() = default;

    /// A rewarded video can be shown now.
    [[nodiscard]] virtual bool IsRewardedVideoReady() const = 0;
    /// Shows a rewarded video; `onFinished(true)` once it was watched to the end, `false` when it
    /// was skipped, failed or none was ready.
    virtual void ShowRewardedVideo(std::function<void(bool)> onFinished) = 0;

    /// The provider the game uses: today one that never has a video ready.
    [[nodiscard]] static std::shared_ptr<Advertising> Default();
};

/// An advertising provider without videos: none is ever ready, and showing one fails at once.
class NoVideoAdvertising final : public Advertising {
public:
    [[nodiscard]] bool IsRewardedVideoReady() const override { return false; }
    void ShowRewardedVideo(std::function<void(bool)> onFinished) override {
        if (onFinished) {
            onFinished(false);
        }
    }
};

inline std::shared_ptr<Advertising> Advertising::Default() {
    return std::make_shared<NoVideoAdvertising>();
}

}  // namespace game
