/*
 * Turns the newest ended chase into a text summary, a route map and a graph. Open fetches the
 * record from the debrief, clears the earlier drawing, fills the three parts and then shows the
 * panel. MapPoint and PictureCrop share one scale and centre, so the dots fall on the right places
 * of the city picture. Every dot goes through Dot, which lists it in drawn_ so that ClearDrawn can
 * remove it. Update only decides whether the open button is visible.
 */
#include "game/gameplay/debrief_panel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/object.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/replay/replay_watch.hpp"
#include "game/ui/map.hpp"

namespace game {
namespace {

using Kind = ChaseRecord::Mark::Kind;

// Metres per second to kilometres per hour: 10 m/s is 36 km/h.
constexpr float kKmh = 3.6f;
// Graph points drawn per curve.
constexpr std::size_t kGraphPoints = 60;

const char* MarkWord(Kind kind) {
    switch (kind) {
        case Kind::Start: return "began";
        case Kind::SightLost: return "lost sight";
        case Kind::Contact: return "contact";
        case Kind::Barricade: return "barricade up";
        case Kind::End: return "ended";
    }
    return "";
}

engine::Color MarkColor(Kind kind) {
    switch (kind) {
        case Kind::Start: return {0.3f, 0.88f, 0.4f, 1.0f};
        case Kind::SightLost: return {1.0f, 0.78f, 0.2f, 1.0f};
        case Kind::Contact: return {0.93f, 0.24f, 0.2f, 1.0f};
        case Kind::Barricade: return {0.2f, 0.45f, 1.0f, 1.0f};
        case Kind::End: return {0.96f, 0.97f, 1.0f, 1.0f};
    }
    return engine::Color::white;
}

}  // namespace

// Builds one line per mark, then speed, condition and payment. The condition line shows the first
// and last sample only and is left out when there are none.
std::string DebriefPanel::Summary(const ChaseRecord& chase) {
    std::string lines = chase.policeMode ? "POLICE CHASE DEBRIEF\n" : "THIEF CHASE DEBRIEF\n";
    for (const ChaseRecord::Mark& mark : chase.marks) {
        lines += fmt::format("{:6.1f} s  {}{}{}\n", mark.atSeconds, MarkWord(mark.kind), mark.who.empty() ? "" : ": ",
                             mark.who);
    }
    float top = 0.0f;
    double sum = 0.0;
    for (const ChaseRecord::Sample& sample : chase.samples) {
        top = std::max(top, sample.speed);
        sum += sample.speed;
    }
    // A plain average over the samples, which are taken at a nearly even pace; an empty list gives
    // 0 instead of dividing by zero.
    const double mean = chase.samples.empty() ? 0.0 : sum / static_cast<double>(chase.samples.size());
    lines += fmt::format("speed: top {:.0f} km/h, mean {:.0f} km/h\n", top * kKmh, mean * kKmh);
    if (!chase.samples.empty()) {
        lines += fmt::format("{}: {:.0f} -> {:.0f}\n", chase.policeMode ? "thief's health" : "stamina",
                             chase.samples.front().condition, chase.samples.back().condition);
    }
    if (chase.payment) {
        const SessionCredits::ChasePayment& p = *chase.payment;
        // The sign comes from p.gain, not from the number: a total of 250 without gain reads "=
        // -250".
        lines += fmt::format("credits: base {} + bonus {} (level {:.2f} x base, x class {}) = {}{}", p.base,
                             p.reward.bonus, p.level, p.classFactor, p.gain ? "+" : "-", p.reward.total);
    } else {
        lines += "credits: not booked yet";
    }
    return lines;
}

// Maps world X and Z to a position measured from the box's lower left corner. With bounds from -50
// to 50 in X and -25 to 25 in Z and a box of 200 by 200, the scale is 2, so the world point X 50,
// Z 0 lands at (200, 100).
engine::Vector2 DebriefPanel::MapPoint(const engine::Rect& bounds, engine::Vector2 size, engine::Vector3 point) {
    // One scale for both axes, so the route keeps its shape; centred in the box.
    const float span = std::max({bounds.width, bounds.height, 1.0f});
    const float scale = std::min(size.x, size.y) / span;
    const float x = (point.x - (bounds.x + bounds.width * 0.5f)) * scale + size.x * 0.5f;
    const float y = (point.z - (bounds.y + bounds.height * 0.5f)) * scale + size.y * 0.5f;
    return {x, y};
}

// Gives the part of the city picture, in 0 to 1 coordinates, that lies behind the box; the picture
// is taken as a square of side `extent` centred on the world origin. For the bounds in MapPoint's
// example and an extent of 1000, the box covers 100 m each way from (-50, -50), which gives (0.45,
// 0.45, 0.1, 0.1). Its scale must stay the inverse of MapPoint's, or the route slides off the
// streets.
engine::Rect DebriefPanel::PictureCrop(const engine::Rect& bounds, engine::Vector2 size, float extent) {
    const float span = std::max({bounds.width, bounds.height, 1.0f});
    const float metresPerUnit = span / std::min(size.x, size.y);
    const float width = size.x * metresPerUnit;
    const float height = size.y * metresPerUnit;
    const float left = bounds.x + bounds.width * 0.5f - width * 0.5f;
    const float bottom = bounds.y + bounds.height * 0.5f - height * 0.5f;
    const float e = std::max(extent, 1.0f);
    return {(left + e * 0.5f) / e, (bottom + e * 0.5f) / e, width / e, height / e};
}

void DebriefPanel::Dot(engine::RectTransform& box, engine::Vector2 at, float side,
                       const std::shared_ptr<engine::Sprite>& sprite, engine::Color color) {
    engine::Image* image = engine::UiFactory::CreateImage(box.transform(), "DebriefMark", color);
    image->sprite = sprite;
    auto* rect = image->GetComponent<engine::RectTransform>();
    // Both anchors sit at the lower left corner, the origin that MapPoint and the graph count
    // from.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {0.0f, 0.0f};
    rect->anchoredPosition = at;
    rect->sizeDelta = {side, side};
    drawn_.emplace_back(image->gameObject());
}

void DebriefPanel::ClearDrawn() {
    for (const engine::Ref<engine::GameObject>& object : drawn_) {
        // A dot may already be gone, for instance together with its box, so each reference is
        // resolved first.
        if (engine::GameObject* live = object.Get()) {
            engine::Object::Destroy(live);
        }
    }
    drawn_.clear();
}

void DebriefPanel::DrawRoute(const ChaseRecord& chase) {
    engine::RectTransform* box = map.Get();
    if (box == nullptr || chase.samples.empty()) {
        return;
    }
    // The limits start inside out, so the first point replaces all four.
    float minX = std::numeric_limits<float>::max();
    float minZ = minX;
    float maxX = -minX;
    float maxZ = -minX;
    const auto grow = [&](engine::Vector3 p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    };
    for (const ChaseRecord::Sample& s : chase.samples) {
        grow(s.where);
    }
    // Marks count too, since one can lie between two samples and outside the box they span.
    for (const ChaseRecord::Mark& m : chase.marks) {
        grow(m.where);
    }
    // The margin grows with the longer side but is based on at least 20 m, so a chase that hardly
    // moved still gets an area of some size.
    const float margin = std::max({maxX - minX, maxZ - minZ, 20.0f}) * kMapMargin;
    const engine::Rect bounds = engine::Rect::MinMaxRect(minX - margin, minZ - margin, maxX + margin, maxZ + margin);
    const engine::Vector2 size = box->sizeDelta;
    const Map* city = cityMap.Get();
    const engine::RectTransform* cityImage = city != nullptr ? city->radarMap.Get() : nullptr;
    const engine::RawImage* cityPicture = cityImage != nullptr ? cityImage->GetComponent<engine::RawImage>() : nullptr;
    // The city picture is optional: without it the dots are still drawn, on whatever the box
    // shows.
    if (engine::RawImage* picture = mapPicture.Get(); picture != nullptr && cityPicture != nullptr) {
        picture->texture = cityPicture->texture;
        picture->uvRect = PictureCrop(bounds, size, city->scale);
    }
    for (const ChaseRecord::Sample& s : chase.samples) {
        Dot(*box, MapPoint(bounds, size, s.where), 4.0f, dotSprite, {0.68f, 0.74f, 0.84f, 1.0f});
    }
    for (const ChaseRecord::Mark& m : chase.marks) {
        // The kind's number is the index, so markSprites must hold one sprite per kind in the
        // order of the enumeration.
        Dot(*box, MapPoint(bounds, size, m.where), 18.0f, markSprites[static_cast<std::size_t>(m.kind)],
            MarkColor(m.kind));
    }
}

void DebriefPanel::DrawGraph(const ChaseRecord& chase) {
    engine::RectTransform* box = graph.Get();
    if (box == nullptr || chase.samples.empty()) {
        return;
    }
    const engine::Vector2 size = box->sizeDelta;
    // At least 1 s, so a chase with a single sample at 0 s does not divide by zero.
    const float duration = std::max(chase.samples.back().atSeconds, 1.0f);
    // Starting at 1 m/s avoids a division by zero for a car that never moved; the caption then
    // reads 4 km/h.
    float top = 1.0f;
    for (const ChaseRecord::Sample& s : chase.samples) {
        top = std::max(top, s.speed);
    }
    // Long chases are thinned: 240 samples give a stride of 4 and 60 points per curve. The
    // whole-number division leaves the stride at 1 below 120 samples, so all of those are drawn.
    const std::size_t stride = std::max<std::size_t>(1, chase.samples.size() / kGraphPoints);
    for (std::size_t i = 0; i < chase.samples.size(); i += stride) {
        const ChaseRecord::Sample& s = chase.samples[i];
        const float x = s.atSeconds / duration * size.x;
        // Speed as discs, the condition as squares: told apart by shape as well as colour.
        Dot(*box, {x, s.speed / top * size.y}, 6.0f, markSprites[0], {1.0f, 0.78f, 0.2f, 1.0f});
        // The condition has a fixed scale, unlike the speed, which is stretched to its own top: 50
        // in a box 80 high sits at 40.
        Dot(*box, {x, std::clamp(s.condition, 0.0f, 100.0f) / 100.0f * size.y}, 5.0f, nullptr,
            {0.3f, 0.88f, 0.4f, 1.0f});
    }
    if (engine::Text* words = graphText.Get()) {
        words->text = fmt::format("speed (discs, top {:.0f} km/h) and {} (squares) over {:.0f} s", top * kKmh,
                                  chase.policeMode ? "thief's health" : "stamina", duration);
    }
}

bool DebriefPanel::Open() {
    const ChaseDebrief* source = debrief.Get();
    const ChaseRecord* chase = source != nullptr ? source->LastEnded() : nullptr;
    engine::GameObject* shownPanel = panel.Get();
    // Checked before anything is cleared, so a failed Open leaves the panel as it was.
    if (chase == nullptr || shownPanel == nullptr) {
        return false;
    }
    // Opening again without closing would otherwise draw the new dots over the old ones.
    ClearDrawn();
    shown_ = chase;
    shownBegan_ = chase->beganAt;
    if (engine::Text* lines = summary.Get()) {
        lines->text = Summary(*chase);
    }
    DrawRoute(*chase);
    DrawGraph(*chase);
    shownPanel->SetActive(true);
    return true;
}

void DebriefPanel::Close() {
    ClearDrawn();
    shown_ = nullptr;
    if (engine::GameObject* shownPanel = panel.Get()) {
        shownPanel->SetActive(false);
    }
}

// The replay is asked for by beganClock, the real-time clock, and not by beganAt, which counts
// game time and stands still in a pause. The panel closes even if there is no chase to replay.
void DebriefPanel::Watch() {
    const ChaseDebrief* source = debrief.Get();
    const ChaseRecord* chase = source != nullptr ? source->LastEnded() : nullptr;
    if (chase != nullptr) {
        ReplayWatch::Request(chase->beganClock);
    }
    Close();
}

void DebriefPanel::Keep() { ReplayWatch::RequestKeep(); }

void DebriefPanel::Update() {
    const ChaseDebrief* source = debrief.Get();
    const bool open = panel.Get() != nullptr && panel->activeSelf();
    const bool canShow = source != nullptr && source->LastEnded() != nullptr;
    // The button shows only while an ended chase exists and the panel is closed. Comparing with
    // its present state first avoids a SetActive call in every frame.
    if (engine::GameObject* button = openButton.Get(); button != nullptr && button->activeSelf() != (canShow && !open)) {
        button->SetActive(canShow && !open);
    }
}

}  // namespace game
