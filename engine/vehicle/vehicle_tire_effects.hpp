#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

#include <string>
#include <vector>

namespace engine {

class VehicleController;

/// Works out, per wheel, how strongly the tyre marks and smokes on its surface, from the
/// controller's slip and its ground-material manager. The visuals (VehicleSkidMarks and
/// VehicleTireSmoke) read `emitters`; with no ground-material manager every intensity stays 0 (effects off).
class VehicleTireEffects : public Behaviour {
public:
    /// The effect state of one wheel.
    struct Emitter {
        /// Skid-mark strength, 0..1.
        float skid = 0.0f;
        /// Smoke strength, 0..1.
        float smoke = 0.0f;
        /// Name of the surface under the wheel ("" in the air).
        std::string surface;
    };

    /// Slip speed where marks begin, m/s (>= 0).
    float minSlip = 1.5f;
    /// Slip speed of full-strength marks and smoke, m/s (> minSlip).
    float fullSlip = 6.0f;

    /// One entry per controller wheel, refreshed every frame.
    [[nodiscard]] const std::vector<Emitter>& emitters() const noexcept { return emitters_; }

    void Awake() override;
    void Update() override;

private:
    Ref<VehicleController> controller_;
    std::vector<Emitter> emitters_;
};

}  // namespace engine
