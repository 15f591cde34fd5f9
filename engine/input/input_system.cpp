/*
 * Emulates tilt from Q and E while no real accelerometer is present, and passes the end of the
 * frame on to Input.
 */
#include "engine/input/input_system.hpp"

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/math/mathf.hpp"

namespace engine {

void InputSystem::PollInput() {
    if (Input::accelerometerPresent()) return;
    // Q and E held together cancel out, so the tilt eases back to 0.
    float target = 0.0f;
    if (Input::GetKey(KeyCode::Q)) target -= kTiltAmount;
    if (Input::GetKey(KeyCode::E)) target += kTiltAmount;
    Vector3 a = Input::acceleration();
    a.x = Mathf::MoveTowards(a.x, target, kTiltRate * Time::unscaledDeltaTime);
    Input::SetAcceleration(a);
}

void InputSystem::EndFrame() { Input::EndFrame(); }

}  // namespace engine
