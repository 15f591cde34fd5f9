#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Material;
class Mesh;
class MeshRenderer;
class VehicleController;
class VehicleTireEffects;

/// Lays skid marks behind sliding tyres: one world-space mesh strip per wheel, extended while
/// the wheel's VehicleTireEffects skid strength is above `minSkid` (so surfaces without
/// skid marks never get any). Each strip is a ring of at most capacityPerWheel() quads: once
/// full the oldest quad is overwritten, so memory stays constant however long the car slides.
/// A strip's mesh and its root object (marks stay where they were laid, whatever the car does)
/// are made at the wheel's first mark and destroyed with this component.
class VehicleSkidMarks : public Behaviour {
public:
    /// Skid strength where marks begin, 0..1.
    float minSkid = 0.15f;
    /// Width of a mark, metres (> 0).
    float markWidth = 0.22f;
    /// Length of one quad of the strip, metres (> 0).
    float segmentLength = 0.3f;
    /// A contact that moved farther than this in one frame (a teleport) starts a new strip, metres.
    float maxSegmentGap = 3.0f;
    /// Lift above the ground along its normal against z-fighting, metres (>= 0).
    float groundOffset = 0.02f;
    /// Quads kept per car, shared evenly between its wheels (>= wheel count); read when the
    /// strips are made (first frame with wheels) and by Clear.
    int maxSegments = 512;
    /// Look of the marks; empty = a dark material made on first use.
    std::shared_ptr<Material> material;

    /// Live quads over every wheel.
    [[nodiscard]] std::size_t segmentCount() const;
    /// Live quads of wheel `wheel` (0 outside the wheel range).
    [[nodiscard]] std::size_t segmentCount(std::size_t wheel) const;
    /// Most quads one wheel's strip holds (0 before the strips are made).
    [[nodiscard]] std::size_t capacityPerWheel() const noexcept { return capacity_; }
    /// The strip mesh of wheel `wheel` (world space), or nullptr before its first mark.
    [[nodiscard]] std::shared_ptr<Mesh> mesh(std::size_t wheel) const;
    /// Removes every mark and frees the strips (a strip is made again at its next mark).
    void Clear();

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Strip {
        Ref<MeshRenderer> renderer;
        std::shared_ptr<Mesh> mesh;
        std::size_t count = 0;
        std::size_t next = 0;
        // The strip's open end: the last point laid and, once a quad exists, its edge.
        bool open = false;
        bool hasEdge = false;
        Vector3 lastPoint;
        Vector3 lastLeft;
        Vector3 lastRight;
    };

    void MakeStrips(std::size_t wheels);
    void MakeMesh(Strip& strip, std::size_t wheel);
    // Moves the strip's open end to `point`; true when a quad was written.
    bool Extend(Strip& strip, std::size_t wheel, Vector3 point, Vector3 normal, float strength);
    void WriteQuad(Strip& strip, Vector3 left, Vector3 right, Vector3 normal, float strength);

    Ref<VehicleController> controller_;
    Ref<VehicleTireEffects> effects_;
    std::vector<Strip> strips_;
    std::size_t capacity_ = 0;
};

}  // namespace engine
