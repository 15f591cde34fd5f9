/*
 * Steps a place kept in metres by converting it to tf, moving that by length along the spline and
 * converting the result back.
 */
#include "game/ai/spline_walker_distance.hpp"

namespace game {

engine::Vector3 SplineWalkerDistance::MovePlace(engine::Spline& spline, int& dir, float amount, float& tf) {
    tf = spline.DistanceToTF(distance_);
    const engine::Vector3 point = FastInterpolation ? spline.MoveByLengthFast(tf, dir, amount, Clamping)
                                                    : spline.Move(tf, dir, amount, Clamping);
    distance_ = spline.TFToDistance(tf);
    return point;
}

}  // namespace game
