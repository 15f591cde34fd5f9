/*
 * Checks for the data folder away from the main thread and starts analytics when it is there.
 * Start launches the check and hands over to the AwaitCheck routine, which polls the shared future
 * between frames and then acts on the main thread.
 */
#include "game/online/firebase_initialization.hpp"

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "game/online/analytics_log.hpp"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

namespace game {

std::string FirebaseInitialization::CheckAndFixDependencies() {
    const std::filesystem::path folder(engine::Application::PersistentDataPath());
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
    }
    // Looks the folder up again, so the answer rests on what exists now and not on what the
    // creation returned.
    if (error || !std::filesystem::is_directory(folder, error)) {
        return "unavailable: no data folder at " + folder.string();
    }
    return AVAILABLE;
}

void FirebaseInitialization::Start() {
    try {
        status_ = std::async(std::launch::async, &FirebaseInitialization::CheckAndFixDependencies).share();
    } catch (const std::system_error& error) {
        engine::LogWarn("FirebaseInitialization: no worker thread ({}); checking on the main thread", error.what());
        // A promise that is already fulfilled gives the same kind of future, so AwaitCheck needs
        // no separate path for this case.
        std::promise<std::string> answer;
        answer.set_value(CheckAndFixDependencies());
        status_ = answer.get_future().share();
    }
    StartRoutine(AwaitCheck());
}

engine::Routine FirebaseInitialization::AwaitCheck() {
    // The predicate captures only `this`: the routine dies with the component.
    co_await engine::Until{[this] { return status_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    checked_ = true;
    const std::string answer = status_.get();
    if (answer == AVAILABLE) {
        AnalyticsLog::Start();
    } else {
        engine::LogError("Could not resolve all Firebase dependencies: {}", answer);
    }
}

}  // namespace game
