#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

#include <functional>
#include <string>
#include <vector>

namespace game {

/// The game's entry point to the social service (login, link sharing, friend invitations, post
/// checks). A persistent singleton made from the template "Core/FBManager" on first use. The
/// social operations are local only: they make sure the singleton exists and contact nobody; a
/// login reports nothing and shares, invitations and post checks answer no Result, so nothing
/// that waits on one is ever granted by them.
class FacebookManager : public engine::Behaviour {
public:
    /// The answer of a share, an invitation or a post check.
    struct Result {
        Result(bool success, std::string rawResult, std::string postId, bool cancelled)
            : success(success), rawResult(std::move(rawResult)), postId(std::move(postId)), cancelled(cancelled) {}

        bool success;
        /// The service's raw answer.
        std::string rawResult;
        std::string postId;
        bool cancelled;
    };

    static constexpr const char* RESOURCE_NAME = "Core/FBManager";

    /// Read permissions a login asks for.
    std::vector<std::string> permissions{"public_profile", "email", "user_friends"};

    /// The singleton, made from its template on first use; nullptr (logged) without a template.
    static FacebookManager* instance();

    static void Init();
    static void Login(const std::function<void(bool)>& callback);
    static void LoginAndShareLink(const std::string& uri, const std::function<void(const Result&)>& callback);
    static void ShareLink(const std::string& uri, const std::function<void(const Result&)>& callback);
    static void InviteFriends(const std::string& uri, const std::function<void(const Result&)>& callback,
                              const std::string& previewImageUrl);
    static void CheckPublicPost(const std::string& postId, const std::function<void(const Result&)>& callback);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<FacebookManager> instance_;
};

}  // namespace game
