#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class RaceController;
class RaceDriver;

/// The race screen: race laps and the player's lap, race and lap clocks, the player's position,
/// the countdown digits, lap-time trend arrows, the finish panel and the final reward. Times are
/// "mm:ss.fff" ("--:--.---" for none); numbers are grouped in the display culture. Inactive
/// outside races; its frame step runs only after SetRaceController.
class RaceHUD : public engine::Behaviour {
public:
    /// "|--" on the race lap counter of a practice race (laps = the largest int).
    static constexpr const char* practiceLapsText = "|--";

    /// The first race screen enabled; empty when none is.
    static RaceHUD* _instance();

    // Configuration; any may be empty.
    engine::Ref<engine::GameObject> finishPanel;
    engine::Ref<engine::Text> raceLapsText;
    engine::Ref<engine::Text> raceElapsedLapsText;
    engine::Ref<engine::Text> raceTimeText;
    engine::Ref<engine::Text> playerPositionText;
    engine::Ref<engine::Text> lapTimeText;
    engine::Ref<engine::Text> playerElapsedLapsText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> finalRewardText;
    engine::Ref<engine::Image> lapTimeUpImage;
    engine::Ref<engine::Image> lapTimeDownImage;
    /// Screen controls hidden while the race screen shows.
    std::vector<engine::Ref<engine::GameObject>> hideControls;

    /// Follows `controller`'s race and its `player` driver: fills every text with its start value
    /// and listens to the controller's start, end, new lap and countdown.
    void SetRaceController(RaceController* controller, RaceDriver* player);
    /// Shows "YOU_HAVE_EARNED" with `earned` credits grouped in the display culture, or for a
    /// penalty (negative) "YOU_HAVE_LOST" with its size.
    void SetFinalRewardText(int earned);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCountdown(int remaining, int total);
    void OnRaceStart();
    void OnRaceEnd();
    void OnRaceStartLap();
    void ShowArrows(bool up, bool down);
    void Listen(bool listen);

    engine::Ref<RaceController> raceController_;
    engine::Ref<RaceDriver> playerRaceDriver_;
    int lastPlayerPosition_ = 0;
    int lastPlayerLap_ = 0;
    std::vector<bool> defaultStateHideControls_;
    bool remembered_ = false;
    std::string lapInitial_;
    static inline engine::Ref<RaceHUD> instance_;
};

}  // namespace game
