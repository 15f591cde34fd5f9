#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Canvas;
class RectTransform;
class Transform;
}  // namespace engine

namespace content {

/// The faces of the on-screen driving controls, drawn with the UI toolkit over the plates the
/// touch controls draw: each button gets an icon, a caption (steering arrows need none) and
/// its keyboard key in a corner. Every frame the faces follow their buttons' screen rects
/// and hide with them; while enabled, the controls' own symbols are off.
class TouchControlFaces final : public engine::Behaviour {
public:
    /// One face: the button it dresses and its root rectangle.
    struct Face {
        std::string button;
        engine::Ref<engine::RectTransform> rect;
    };

    /// Builds a face for every on-screen control under `canvas` (the root canvas, whose first
    /// children they become so that the instruments draw above them) and returns the behaviour
    /// that moves them.
    static TouchControlFaces* Build(engine::Canvas& canvas);

    /// The canvas the faces sit on; its scale turns the buttons' pixels into canvas units.
    engine::Ref<engine::Canvas> canvas;
    /// The faces, one per button.
    std::vector<Face> faces;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

}  // namespace content
