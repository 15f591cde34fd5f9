#pragma once

#include "content/city/city_layout.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace content {

/// An axis-aligned rectangle of the ground plane (x → world X, y → world Z, metres).
struct GroundRect {
    /// Lowest corner (x, z).
    engine::Vector2 min;
    /// Highest corner (x, z).
    engine::Vector2 max;

    /// True when (x, z) of `point` lies inside or on the border.
    [[nodiscard]] bool Contains(engine::Vector3 point) const;
    /// Centre (x, z).
    [[nodiscard]] engine::Vector2 Center() const { return (min + max) * 0.5f; }
    /// Edge lengths (x, z).
    [[nodiscard]] engine::Vector2 Size() const { return max - min; }
};

/// One outer district beyond the city's bounding walls: an additive scene of its own, reached
/// by a connector road that carries on from the end of a main road of the city, and streamed
/// by a sensor across that road between the ring and the wall.
struct CityDistrict {
    /// What stands there.
    enum class Kind { Harbour, Industrial };

    /// What stands there.
    Kind kind = Kind::Harbour;
    /// Name of its additive scene.
    std::string sceneName;
    /// The district's ground, beyond the end of the city's ground.
    GroundRect area;
    /// The connector road: centre line from the city's ring into the district (its main
    /// street), and its width, metres.
    engine::Vector2 roadFrom;
    /// See roadFrom.
    engine::Vector2 roadTo;
    /// See roadFrom.
    float roadWidth = 20.0f;
    /// Unit direction from the city out to the district, in the ground plane.
    engine::Vector3 outward{0.0f, 0.0f, 1.0f};
    /// Centre of the sensor's volume, metres; its forward axis is `outward`.
    engine::Vector3 sensorCenter;
    /// Full edge lengths of the sensor's volume across, up and along the road, metres.
    engine::Vector3 sensorSize;
};

/// The outer districts of a city and the playable area they make together with it. Plain data
/// derived from the layout alone, so the city's layout, its hash and its navigation stay what
/// they are; the districts carry no navigation (the AIs never go there).
class CityDistricts {
public:
    /// Scene names.
    static constexpr const char* kHarbour = "HarbourDistrict";
    /// See kHarbour.
    static constexpr const char* kIndustrial = "IndustrialDistrict";
    /// How far the city's ground reaches beyond its half extent, metres (CityBuilder's ground).
    static constexpr float kCityGroundMargin = 140.0f;
    /// Distance of the sensors beyond the city's half extent, metres: between the ring railway
    /// (CityTravellers::kCityRailOffset out), whose train stays clear of them, and the bounding
    /// walls, which begin 60 m out.
    static constexpr float kSensorOffset = 45.0f;

    /// The districts of `city`: the harbour north of the city on the middle column, the
    /// industrial edge east of it on the middle row.
    [[nodiscard]] static std::vector<CityDistrict> Plan(const CityLayout& city);
    /// True when `sceneName` names a district's scene.
    [[nodiscard]] static bool IsDistrictScene(std::string_view sceneName);
    /// The district whose scene is `sceneName`, or nullptr.
    [[nodiscard]] static const CityDistrict* Find(const std::vector<CityDistrict>& districts,
                                                  const std::string& sceneName);

    /// Where a car may drive: the city up to the inner face of its bounding walls, the
    /// connector corridors through the walls and the districts' grounds. The one definition of
    /// the playable bounds: whatever puts back a car that left the city treats a car inside
    /// these rectangles as inside.
    [[nodiscard]] static std::vector<GroundRect> PlayableArea(const CityLayout& city);
    /// The part of PlayableArea(city) past the city's own square: the corridors through the
    /// walls and the districts' grounds, where the city's bounds must let a car through.
    [[nodiscard]] static std::vector<GroundRect> PlayableBeyondWalls(const CityLayout& city);
    /// True when (x, z) of `point` lies in PlayableArea(city).
    [[nodiscard]] static bool IsPlayable(const CityLayout& city, engine::Vector3 point);
};

}  // namespace content
