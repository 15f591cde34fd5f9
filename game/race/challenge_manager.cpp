#include "game/race/challenge_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "game/race/challenge_loading_panel.hpp"
#include "game/race/challenge_panel.hpp"
#include "game/race/challenge_session.hpp"
#include "game/race/challenge_trigger.hpp"
#include "game/ui/map.hpp"
#include "game/ui/map_marker.hpp"
#include "game/vehicle/car.hpp"

namespace game {

void ChallengeManager::Awake() {
    if (ChallengeLoadingPanel* loading = loadingPanel.Get()) {
        loading->gameObject()->SetActive(false);
    }
}

void ChallengeManager::OnDestroy() {
    if (ChallengePanel* offer = panel.Get()) {
        engine::Object::Destroy(offer->gameObject());
    }
}

ChallengeSession* ChallengeManager::session() const {
    return dynamic_cast<ChallengeSession*>(session_.Get());
}

void ChallengeManager::Init(ChallengeSession* host) {
    session_ = dynamic_cast<engine::Behaviour*>(host);
    if (ChallengePanel* offer = panel.Get()) {
        offer->Init(*this);
        offer->Hide(false);
    }
    challengeState_ = ChallengeState::None;
    active.Reset();
    challengeRaceCount_ = 0;
    for (const engine::Ref<Challenge>& ref : challenges) {
        Challenge* challenge = ref.Get();
        if (challenge == nullptr || challenge->type != Challenge::ChallengeType::Race) {
            continue;
        }
        challenge->index = challengeRaceCount_++;
        challenge->Init(*this);
        MapMarker* marker = challenge->mapMarker.Get();
        if (host != nullptr && marker != nullptr) {
            marker->IntantiateMarker(host->ChallengeMarkerTemplate().Get(), host->ChallengeMap().Get(), true);
        }
    }
}

void ChallengeManager::TriggerChallengeEnter(ChallengeTrigger& trigger) {
    if (challengeState_ == ChallengeState::PlayingChallenge) {
        return;
    }
    challengeState_ = ChallengeState::ShowingPanel;
    active = trigger.challenge;
    if (ChallengePanel* offer = panel.Get()) {
        offer->Show(true);
    }
}

void ChallengeManager::TriggerChallengeExit(ChallengeTrigger& trigger) {
    (void)trigger;
    challengeState_ = ChallengeState::None;
    active.Reset();
    if (ChallengePanel* offer = panel.Get()) {
        offer->Hide(true);
    }
}

void ChallengeManager::Play(Challenge::ChallengePlayMode mode) {
    Challenge* challenge = active.Get();
    if (challenge == nullptr) {
        return;
    }
    if (ChallengeSession* host = session()) {
        if (const Car* car = host->ChallengePlayerCar().Get()) {
            lastPosition_ = car->transform()->Position();
            lastRotation_ = car->transform()->Rotation();
        }
    }
    ShowChallenges(false, challenge);
    // Before the challenge's own Play, which leaves again at once when its race cannot load.
    challengeState_ = ChallengeState::PlayingChallenge;
    challenge->Play(mode);
}

void ChallengeManager::Exit() {
    Challenge* challenge = active.Get();
    if (challenge == nullptr) {
        return;
    }
    challenge->Exit();
    if (challenge->playMode == Challenge::ChallengePlayMode::Compete && challenge->updateCredits) {
        if (ChallengePanel* offer = panel.Get()) {
            offer->AddCredits(challenge->earnedCredits);
        } else if (ChallengeSession* host = session()) {
            host->AddChallengeCredits(challenge->earnedCredits);
        }
    }
    // Ends the play whichever trigger it came from; the trigger argument names none in particular.
    challengeState_ = ChallengeState::None;
    active.Reset();
    if (ChallengePanel* offer = panel.Get()) {
        offer->Hide(true);
    }
    ShowChallenges(true, nullptr);
}

void ChallengeManager::RestoreInitialCarState() {
    ChallengeSession* host = session();
    Car* car = host != nullptr ? host->ChallengePlayerCar().Get() : nullptr;
    if (car != nullptr) {
        car->ResetCar(lastPosition_, lastRotation_);
    }
}

void ChallengeManager::ShowChallenges(bool visible, const Challenge* except) {
    for (const engine::Ref<Challenge>& ref : challenges) {
        Challenge* challenge = ref.Get();
        if (challenge == nullptr) {
            continue;
        }
        if (challenge != except) {
            challenge->gameObject()->SetActive(visible);
        }
        if (MapMarker* marker = challenge->mapMarker.Get()) {
            visible ? marker->Show() : marker->Hide();
        }
    }
}

}  // namespace game
