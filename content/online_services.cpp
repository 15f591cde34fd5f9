/*
 * Wires the online services into the game in two steps. RegisterOnlineServices registers the
 * social manager's template, keeps the ad preview choice in adPreview_, subscribes to the
 * scene-loaded event and sets the news reader's base address. Each scene load then calls
 * BuildOnlineServices, which makes one lasting object with the service components and finds it
 * again through services_ on later loads. The preview is read at that point, so registration has
 * to come before the first scene load.
 */
#include "content/online_services.hpp"

#include "content/ad_preview.hpp"
#include "content/content_registry.hpp"
#include "engine/core/file_text.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/web/http_fetch.hpp"
#include "game/online/add_implimantation.hpp"
#include "game/online/advertising_wrapper.hpp"
#include "game/online/facebook_manager.hpp"
#include "game/online/firebase_initialization.hpp"
#include "game/online/rss_reader.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace content {
namespace {

// Longest base address accepted, characters.
constexpr std::size_t kMaxAddress = 512;

std::string adPreview_;
engine::Ref<engine::GameObject> services_;
// Holds the current subscription so that a repeated registration can replace it instead of adding
// a second handler.
std::optional<engine::Event<engine::Scene, engine::SceneManager::LoadSceneMode>::Token> sceneLoadedToken_;

engine::GameObject* BuildFacebookManager(const engine::InstantiateContext&) {
    engine::GameObject* root = engine::GameObject::Create("FBManager");
    root->AddComponent<game::FacebookManager>();
    return root;
}

}  // namespace

std::string ReadNewsFeedBase(const std::string& text, std::string* error) {
    // With no callback and exceptions switched off, malformed JSON comes back as a discarded value
    // instead of throwing.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        *error = "not a JSON object";
        return {};
    }
    const auto found = document.find("baseAddress");
    // A missing or null address is a normal way to have no feed, so *error stays untouched, as it
    // does for an empty text below.
    if (found == document.end() || found->is_null()) {
        return {};
    }
    if (!found->is_string()) {
        *error = "\"baseAddress\" is not a text";
        return {};
    }
    const std::string base = found->get<std::string>();
    if (base.empty()) {
        return {};
    }
    // The length limit is inclusive: 512 characters still pass, 513 fail.
    if (base.size() > kMaxAddress || !engine::HttpFetch::IsAllowedUrl(base)) {
        *error = "\"baseAddress\" is not an http:// or https:// address";
        return {};
    }
    return base;
}

void RegisterOnlineServices(const ContentOptions& options) {
    engine::Resources::Register(game::FacebookManager::RESOURCE_NAME, BuildFacebookManager);
    adPreview_ = options.adPreview;
    // Made once the first scene is live, so the object can leave it for the scenes to come.
    if (sceneLoadedToken_) {
        engine::SceneManager::sceneLoaded.Unsubscribe(*sceneLoadedToken_);
    }
    sceneLoadedToken_ = engine::SceneManager::sceneLoaded.Subscribe(
        [](engine::Scene, engine::SceneManager::LoadSceneMode) { BuildOnlineServices(); });
    // Cleared first, so the early return for a missing file cannot leave an address from an
    // earlier registration in place.
    game::RSSReader::configuredBaseAddress.clear();
    const std::filesystem::path file = options.dataDir / "news_feed.json";
    const std::optional<std::string> text = engine::ReadFileText(file);
    if (!text) {
        engine::LogInfo("content: no {}; the news feed is off", file.string());
        return;
    }
    std::string error;
    game::RSSReader::configuredBaseAddress = ReadNewsFeedBase(*text, &error);
    if (!error.empty()) {
        engine::LogWarn("content: {}: {}; the news feed is off", file.string(), error);
    }
}

void BuildOnlineServices() {
    if (services_) {
        return;
    }
    engine::GameObject* object = engine::GameObject::Create("OnlineServices");
    engine::SceneManager::DontDestroyOnLoad(object);
    services_ = object;
    // The wrapper is added only when no instance exists yet, whoever made it.
    if (game::AdvertisingWrapper::instance() == nullptr) {
        object->AddComponent<game::AdvertisingWrapper>();
    }
    object->AddComponent<game::AddImplimantation>();
    object->AddComponent<game::FirebaseInitialization>();
    object->AddComponent<game::RSSReader>();
    if (!adPreview_.empty()) {
        object->AddComponent<AdPreview>()->kind = adPreview_;
    }
}

}  // namespace content
