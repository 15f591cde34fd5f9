#include "content/city/city_districts.hpp"

#include <algorithm>

namespace content {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kMiddle = CityLayout::kLines / 2;
// Inner face of the city's bounding walls beyond the half extent, metres (CityLayout's bounds).
constexpr float kWallInner = 60.0f;
// Depth of a district out from the end of the city's ground, and its half width, metres.
constexpr float kDistrictDepth = 340.0f;
constexpr float kDistrictHalfWidth = 220.0f;
// The connector road runs on this far into the district, as its main street, metres.
constexpr float kRoadIntoDistrict = 250.0f;
// The sensor is wider than the road by this much on each side, and this high and deep, metres.
constexpr float kSensorSideMargin = 6.0f;
constexpr float kSensorHeight = 8.0f;
constexpr float kSensorDepth = 4.0f;
// The corridor through the walls is wider than the road by this much on each side, metres.
constexpr float kCorridorMargin = 20.0f;

// Maps (along, across) in a district's frame (along = outward distance from the city's centre)
// to world (x, z).
Vector2 Place(const Vector3& outward, float along, float across) {
    return outward.z != 0.0f ? Vector2{across, along * outward.z} : Vector2{along * outward.x, across};
}

GroundRect RectOf(const Vector3& outward, float alongMin, float alongMax, float acrossMin, float acrossMax) {
    const Vector2 a = Place(outward, alongMin, acrossMin);
    const Vector2 b = Place(outward, alongMax, acrossMax);
    return {Vector2::Min(a, b), Vector2::Max(a, b)};
}

CityDistrict Make(const CityLayout& city, CityDistrict::Kind kind, const char* name, Vector3 outward,
                  float roadStart, float roadWidth) {
    const float half = city.HalfExtent();
    const float groundEnd = half + CityDistricts::kCityGroundMargin;
    CityDistrict d;
    d.kind = kind;
    d.sceneName = name;
    d.outward = outward;
    d.area = RectOf(outward, groundEnd, groundEnd + kDistrictDepth, -kDistrictHalfWidth, kDistrictHalfWidth);
    d.roadFrom = Place(outward, roadStart, 0.0f);
    d.roadTo = Place(outward, groundEnd + kRoadIntoDistrict, 0.0f);
    d.roadWidth = roadWidth;
    const Vector2 sensor = Place(outward, half + CityDistricts::kSensorOffset, 0.0f);
    d.sensorCenter = {sensor.x, kSensorHeight * 0.5f - 1.0f, sensor.y};
    d.sensorSize = {roadWidth + 2.0f * kSensorSideMargin, kSensorHeight, kSensorDepth};
    return d;
}

}  // namespace

bool GroundRect::Contains(Vector3 point) const {
    return point.x >= min.x && point.x <= max.x && point.z >= min.y && point.z <= max.y;
}

std::vector<CityDistrict> CityDistricts::Plan(const CityLayout& city) {
    const auto middle = static_cast<std::size_t>(kMiddle);
    const float northEnd = city.rows.back() + city.rowWidths.back() * 0.5f;
    const float eastEnd = city.columns.back() + city.columnWidths.back() * 0.5f;
    return {
        Make(city, CityDistrict::Kind::Harbour, kHarbour, {0.0f, 0.0f, 1.0f}, northEnd,
             city.columnWidths[middle]),
        Make(city, CityDistrict::Kind::Industrial, kIndustrial, {1.0f, 0.0f, 0.0f}, eastEnd,
             city.rowWidths[middle]),
    };
}

bool CityDistricts::IsDistrictScene(std::string_view sceneName) {
    return sceneName == kHarbour || sceneName == kIndustrial;
}

const CityDistrict* CityDistricts::Find(const std::vector<CityDistrict>& districts,
                                        const std::string& sceneName) {
    const auto found = std::find_if(districts.begin(), districts.end(),
                                    [&](const CityDistrict& d) { return d.sceneName == sceneName; });
    return found != districts.end() ? &*found : nullptr;
}

std::vector<GroundRect> CityDistricts::PlayableBeyondWalls(const CityLayout& city) {
    // The corridors begin at the city's edge, well inside the walls, so that a car on the road
    // out is inside one however far its collider has entered the bounds.
    const float edge = city.HalfExtent();
    const float groundEnd = city.HalfExtent() + kCityGroundMargin;
    std::vector<GroundRect> area;
    for (const CityDistrict& d : Plan(city)) {
        const float across = d.roadWidth * 0.5f + kCorridorMargin;
        area.push_back(RectOf(d.outward, edge, groundEnd, -across, across));
        area.push_back(d.area);
    }
    return area;
}

std::vector<GroundRect> CityDistricts::PlayableArea(const CityLayout& city) {
    const float inner = city.HalfExtent() + kWallInner;
    std::vector<GroundRect> area{{{-inner, -inner}, {inner, inner}}};
    const std::vector<GroundRect> beyond = PlayableBeyondWalls(city);
    area.insert(area.end(), beyond.begin(), beyond.end());
    return area;
}

bool CityDistricts::IsPlayable(const CityLayout& city, Vector3 point) {
    const std::vector<GroundRect> area = PlayableArea(city);
    return std::any_of(area.begin(), area.end(), [&](const GroundRect& r) { return r.Contains(point); });
}

}  // namespace content
