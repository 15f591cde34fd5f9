/*
 * Calls a given callback before returning, with initialized_ as the answer, so it gets false until
 * Init has run.
 */
#include "game/online/dummy_games_services_wrapper.hpp"

namespace game {

void DummyGamesServicesWrapper::Authenticate(std::function<void(bool)> callback) {
    if (callback) {
        callback(initialized_);
    }
}

void DummyGamesServicesWrapper::ReportScore(std::int64_t, const std::string&, std::function<void(bool)> callback) {
    if (callback) {
        callback(initialized_);
    }
}

}  // namespace game
