#pragma once

// Private to engine/physics (Bullet types).

#include "engine/physics/physics_world.hpp"

namespace engine {

class Collider;

/// Builds the Bullet shape of `collider` at world scale `scale` (the Transform's lossy scale).
/// `forBody` turns concave meshes into their convex hull. Returns an empty holder when the
/// collider has nothing to collide with (an empty mesh).
ShapeHolder MakeShape(const Collider& collider, Vector3 scale, bool forBody);

/// Approximate volume (m³) of the collider at `scale`, for weighting the centre of mass.
float ShapeVolume(const Collider& collider, Vector3 scale);

}  // namespace engine
