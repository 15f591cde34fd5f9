/*
 * Forwards static calls to one games service held in a function-local State. Calls that need the
 * service resolve it anew through gameServices(), which prefers an installed one and otherwise
 * makes and starts a local one for the current data folder. Sign-ins pass through Authenticate,
 * which records their outcome in the preferences and in a cached copy.
 */
#include "game/online/games_services_manager.hpp"

#include <filesystem>
#include <utility>

#include "engine/core/application.hpp"
#include "engine/prefs/score_store.hpp"
#include "game/online/local_games_services.hpp"
#include "game/persistence/player_prefs_helper.hpp"

namespace game {
namespace {

// The local service is kept while another is installed, so returning to the default can reuse it.
// An empty alreadyLogged means the preference has not been read yet.
struct State {
    std::shared_ptr<IGamesServices> installed;
    std::shared_ptr<LocalGamesServices> local;
    std::optional<bool> alreadyLogged;
};

State& Current() {
    static State state;
    return state;
}

// Without a data folder the path stays empty; a bare file name would point into the working
// directory.
std::filesystem::path DefaultFile() {
    const std::string& folder = engine::Application::PersistentDataPath();
    return folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / engine::ScoreStore::kFileName;
}

}  // namespace

void GamesServicesManager::Use(std::shared_ptr<IGamesServices> services) {
    Current().installed = std::move(services);
    Current().alreadyLogged.reset();
}

IGamesServices& GamesServicesManager::gameServices() {
    State& state = Current();
    if (state.installed) {
        return *state.installed;
    }
    const std::filesystem::path file = DefaultFile();
    // A changed data folder replaces the local service, so a reference from an earlier
    // gameServices() call must not be kept.
    if (!state.local || state.local->file() != file) {
        state.local = std::make_shared<LocalGamesServices>(file);
        state.local->Init();
        state.alreadyLogged.reset();
    }
    return *state.local;
}

bool GamesServicesManager::initialized() { return gameServices().initialized(); }

bool GamesServicesManager::isAuthenticated() { return gameServices().isAuthenticated(); }

// A given value goes to both the preferences and the cache. Without one, the first call reads the
// preference and later calls answer from the cache.
bool GamesServicesManager::alreadyLogged(std::optional<bool> value) {
    std::optional<bool>& cache = Current().alreadyLogged;
    if (value) {
        PlayerPrefsHelper::SetBool(kAlreadyLoggedKey, *value);
        cache = value;
    } else if (!cache) {
        cache = PlayerPrefsHelper::GetBool(kAlreadyLoggedKey, false);
    }
    return *cache;
}

void GamesServicesManager::Init() { gameServices().Init(); }

void GamesServicesManager::Authenticate(std::function<void(bool)> callback) {
    // Stores the outcome first, so a callback that asks alreadyLogged() sees the new value.
    gameServices().Authenticate([callback = std::move(callback)](bool success) {
        alreadyLogged(success);
        if (callback) {
            callback(success);
        }
    });
}

void GamesServicesManager::SignOut() { gameServices().SignOut(); }

void GamesServicesManager::ReportScore(std::int64_t score, const std::string& board, std::function<void(bool)> callback) {
    gameServices().ReportScore(score, board, std::move(callback));
}

void GamesServicesManager::ShowLeaderboards() { gameServices().ShowLeaderboards(); }

void GamesServicesManager::ShowLeaderboard(const std::string& id) { gameServices().ShowLeaderboard(id); }

void GamesServicesManager::LoadLeaderboardScores(const std::string& id, GamesServices::LeaderboardStart start,
                                                 int rowCount, GamesServices::LeaderboardCollection collection,
                                                 GamesServices::LeaderboardTimeSpan timeSpan,
                                                 std::function<void(GamesServices::LeaderboardScoreData)> callback) {
    gameServices().LoadLeaderboardScores(id, start, rowCount, collection, timeSpan, std::move(callback));
}

// When already signed in, the callback runs before this returns and the stored outcome is left
// alone.
void GamesServicesManager::TryRequest(std::function<void(bool)> callback) {
    if (isAuthenticated()) {
        if (callback) {
            callback(true);
        }
        return;
    }
    Authenticate(std::move(callback));
}

}  // namespace game
