#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector2.hpp"
#include "game/gameplay/chase_debrief.hpp"

namespace engine {
class RawImage;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

/// The chase debrief: after a chase in either mode the "Debrief" button opens it over the game.
/// It draws the chase route in a map box with its marked points, each kind its own shape (the
/// start a disc, a lost sight a ring, a contact a down arrow, a barricade an up arrow, the end
/// a square), lists them with their times, the speed and the stamina or health over the chase,
/// and the credits breakdown (base, level, class, bonus). "Watch" asks for the replay from the
/// chase's start (ReplayWatch), which the game opens when the session ends.
class Map;

class DebriefPanel : public engine::Behaviour {
public:
    /// Share of the route's extent added around it in the map box.
    static constexpr float kMapMargin = 0.15f;
    /// The chases to show.
    engine::Ref<ChaseDebrief> debrief;
    /// The "Debrief" button's object, shown while an ended chase can be shown and the panel is shut.
    engine::Ref<engine::GameObject> openButton;
    /// The panel itself.
    engine::Ref<engine::GameObject> panel;
    /// The lines beside the map.
    engine::Ref<engine::Text> summary;
    /// The speed and condition graph's words.
    engine::Ref<engine::Text> graphText;
    /// The box the route is drawn in.
    engine::Ref<engine::RectTransform> map;
    /// The city's picture under the route (the minimap's), cropped to the route; may be unset.
    engine::Ref<engine::RawImage> mapPicture;
    /// The minimap whose picture and extent (its `scale`, m) `mapPicture` shows.
    engine::Ref<Map> cityMap;
    /// The box the speed and condition curves are drawn in.
    engine::Ref<engine::RectTransform> graph;
    /// Shape of each mark kind (index = ChaseRecord::Mark::Kind), and of a route dot.
    std::array<std::shared_ptr<engine::Sprite>, 5> markSprites;
    /// See markSprites.
    std::shared_ptr<engine::Sprite> dotSprite;

    /// Fills and opens the panel with the newest ended chase; false when there is none.
    bool Open();
    /// Shuts the panel.
    void Close();
    /// Asks for the replay from the shown chase's start and shuts the panel.
    void Watch();
    /// Asks for the session's recording to be kept (never removed by retention).
    void Keep();
    /// The lines of `chase`: marks, speed, condition and credits.
    static std::string Summary(const ChaseRecord& chase);
    /// Where `point` (ground x, z) falls in a box of `size` framing `bounds` (x, z), the north up.
    static engine::Vector2 MapPoint(const engine::Rect& bounds, engine::Vector2 size, engine::Vector3 point);
    /// The part (0..1 on each axis) of a picture covering the square of edge `extent` m centred
    /// on the world origin that a box of `size` framing `bounds` shows, as MapPoint places it.
    static engine::Rect PictureCrop(const engine::Rect& bounds, engine::Vector2 size, float extent);

    void Update() override;

private:
    void DrawRoute(const ChaseRecord& chase);
    void DrawGraph(const ChaseRecord& chase);
    void Dot(engine::RectTransform& box, engine::Vector2 at, float side, const std::shared_ptr<engine::Sprite>& sprite,
             engine::Color color);
    void ClearDrawn();

    std::vector<engine::Ref<engine::GameObject>> drawn_;
    const ChaseRecord* shown_ = nullptr;
    float shownBegan_ = -1.0f;
};

}  // namespace game
