#pragma once

#include <deque>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Gameplay;

/// The line of sight on the HUD. In a thief-mode chase: how long the player has been out of
/// every police car's sight against the time an escape needs; in police mode: how long the
/// thief has been out of the player's sight against its escape time, with the catching ring.
/// Below it, the opponent level and the last ten results that moved it, each a "+" or a "-"
/// (a shape, not only a colour). Reads the session's own escape timer, so what it shows is the
/// rule's value.
class SightPanel : public engine::Behaviour {
public:
    /// What the panel shows at one moment.
    struct Reading {
        /// A chase runs: the timer means something.
        bool shown = false;
        /// Seconds out of sight so far, 0..neededSeconds.
        float unseenSeconds = 0.0f;
        /// Seconds out of sight that end the chase (thief mode 10, police mode 5 by default).
        float neededSeconds = 0.0f;
        /// Thief mode: the chase has lasted long enough for an escape to count.
        bool escapeOpen = true;
        /// Police mode: the catching ring's radius, m (0 in thief mode).
        float ringMetres = 0.0f;
    };
    /// Most level moves shown.
    static constexpr std::size_t kLevelMoves = 10;

    /// The session read.
    engine::Ref<Gameplay> gameplay;
    /// The plate shown while a chase runs.
    engine::Ref<engine::GameObject> plate;
    /// The timer's words.
    engine::Ref<engine::Text> text;
    /// Fills with the share of the needed time spent out of sight.
    engine::Ref<engine::Image> fill;
    /// The opponent level and its recent moves.
    engine::Ref<engine::Text> levelText;

    /// The reading of `session` now (game time).
    static Reading Read(const Gameplay& session);
    /// The timer's words for `reading`, e.g. "OUT OF SIGHT 3.2 / 10 s".
    static std::string Describe(const Reading& reading);
    /// The level moves seen, oldest first (true = up).
    [[nodiscard]] const std::deque<bool>& levelMoves() const noexcept { return moves_; }

    void Update() override;

private:
    void FollowLevel(const Gameplay& session);

    std::deque<bool> moves_;
    float lastLevel_ = -1.0f;
};

}  // namespace game
