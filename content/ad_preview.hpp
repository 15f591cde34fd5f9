#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"

#include <string>

namespace content {

/// A development aid (--ad-preview KIND): once the house ads are loaded, and after `delay`
/// seconds of real time, shows the interstitial ("interstitial"), a rewarded video ("video"),
/// the credits shop and the daily rewards ("shop"), the same with a test-store purchase dialog
/// ("store"), or leaves the banner alone ("banner"), so a screenshot can show it.
class AdPreview : public engine::Behaviour {
public:
    /// The kinds it knows.
    static bool IsKind(const std::string& kind);

    std::string kind;
    /// Seconds of real time before it shows, after the ads are ready.
    float delay = 5.5f;

    void Start() override;

private:
    engine::Routine Run();
};

}  // namespace content
