#pragma once

#include "engine/core/behaviour.hpp"

namespace engine {

/// Clips the drawing and the pointer hits of everything below its object to its rectangle
/// (scroll view viewports, pop-up lists).
class RectMask2D final : public Behaviour {};

}  // namespace engine
