#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"

#include <future>
#include <string>

namespace game {

/// Starts the analytics stand-in (AnalyticsLog) when its scene opens: the dependency check runs
/// on a worker thread and its answer is taken on the main thread; "available" starts the log,
/// any other status is logged and analytics stay off.
class FirebaseInitialization : public engine::Behaviour {
public:
    /// The status a check reports when all is in place.
    static constexpr const char* AVAILABLE = "available";

    /// The dependency check (on a worker thread); the stand-in's checks that the data folder exists.
    [[nodiscard]] static std::string CheckAndFixDependencies();

    /// True once the check's answer was taken.
    [[nodiscard]] bool checked() const { return checked_; }

    void Start() override;

private:
    engine::Routine AwaitCheck();

    std::shared_future<std::string> status_;
    bool checked_ = false;
};

}  // namespace game
