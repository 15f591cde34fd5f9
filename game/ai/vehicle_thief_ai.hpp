#pragma once

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "game/ai/vehicle_ai.hpp"
#include "game/ai/vehicle_ai_helper.hpp"

namespace engine {
class Spline;
class SplineControlPoint;
class Transform;
struct Collision;
}  // namespace engine

namespace game {

class Car;

/// The AI driver of the thief car fleeing the player's police car. It sits on every car
/// template; `Car::SetMode` removes it from every car that is not the thief.
///
/// In `FindPolice` it drives towards a point predicted ahead of (or, when the player reverses,
/// behind) the player's car; in `Escaping` it lays a short path straight along the escape
/// circuit, in whichever direction the car already points, without querying the navigation
/// mesh (further than `circuitRejoinDistance` from the circuit it plans its way back to it). The game mode sets both phases and listens to `onCollision`. Distances are metres.
class VehicleThiefAI : public VehicleAI {
public:
    /// Stays on the thief's car only.
    void FitRole(Car::Mode role, const CarRoleParts& keep) override;

    /// Phase; the game mode sets it.
    enum class State { FindPolice = 0, Escaping = 1 };

    /// Look-ahead of the prediction when the target runs at its top speed, metres.
    static constexpr float kPredictionDistance = VehicleAIHelper::kPredictionDistance;

    /// Phase [FindPolice].
    State thiefState = State::FindPolice;
    /// The player's car.
    engine::Ref<engine::Transform> target;
    /// The `Car` of `target`, looked up on demand.
    engine::Ref<Car> targetCar;
    /// The escape circuit (closed).
    engine::Ref<engine::Spline> spline;
    /// Travel direction along `spline`, +1 or -1.
    int direction = 1;
    /// Length of the escape path laid ahead, metres.
    float patrolCircuitPathDistance = 50.0f;
    /// Number of corners in that path (besides the car's own position).
    int patrolCircuitPathSteps = 5;
    /// Ground distance from the circuit beyond which the escape is planned over the
    /// navigation mesh to the circuit's first path point instead of laid straight, metres.
    float circuitRejoinDistance = 15.0f;
    /// Control point of the circuit; cleared when the phase is set to `FindPolice`.
    engine::Ref<engine::SplineControlPoint> currentCP;
    /// The car's position in the circuit's local space, metres.
    engine::Vector3 local;
    /// The car's normalized position on the circuit, 0..1.
    float tf = 0.0f;
    /// Contact with the player's car: (relative speed m/s, true) on first touch, (0, false)
    /// each physics step the contact lasts while escaping.
    engine::Event<float, bool> onCollision;

    /// Stores the phase; `FindPolice` also clears `currentCP`.
    void SetThiefState(State state);
    /// Reverses `direction` when the circuit's tangent at `tf` (times `direction`) is more than
    /// 90 degrees off the car's forward axis; true when it did.
    bool ChangeDirection();

    /// `Escaping`: a path along the circuit; `FindPolice`: a navigation path to the prediction.
    bool UpdateDestination() override;
    /// Reports a first touch of the player's car with the impact speed.
    void OnCollisionEnter(engine::Collision& collision) override;
    /// Reports a lasting contact with the player's car while escaping.
    void OnCollisionStay(engine::Collision& collision) override;

private:
    bool EscapeDestination();
    bool FindPoliceDestination();
    [[nodiscard]] bool TouchesTargetCar(const engine::Collision& collision) const;
};

}  // namespace game
