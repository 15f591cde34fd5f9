/*
 * Advances a normalised spline position: the spline's move updates tf_ in place, and the new value
 * goes back to the caller for the facing.
 */
#include "game/ai/spline_walker.hpp"

namespace game {

engine::Vector3 SplineWalker::MovePlace(engine::Spline& spline, int& dir, float amount, float& tf) {
    engine::Vector3 point;
    // With world units amount is in metres, otherwise in TF.
    if (MoveByWorldUnits) {
        point = FastInterpolation ? spline.MoveByLengthFast(tf_, dir, amount, Clamping)
                                  : spline.Move(tf_, dir, amount, Clamping);
    } else {
        point = FastInterpolation ? spline.MoveByFast(tf_, dir, amount, Clamping)
                                  : spline.MoveBy(tf_, dir, amount, Clamping);
    }
    tf = tf_;
    return point;
}

}  // namespace game
