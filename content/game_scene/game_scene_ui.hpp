#pragma once

#include <string>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/vehicle/hud.hpp"

namespace engine {
class Button;
class RawImage;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {
class Gameplay;
}  // namespace game

namespace content {

/// Small builders for the game scene's screen layout (canvas units of the 1280 × 720 reference,
/// y up). Every element is placed by one point of its parent (`anchor`, which is also its own
/// pivot) and an offset from there, so that a corner element stays in its corner on any screen.
class GameSceneUi {
public:
    /// Colours shared by the game scene's screens.
    struct Palette {
        /// Translucent dark backdrop of panels.
        static constexpr engine::Color panel{0.05f, 0.07f, 0.11f, 0.62f};
        /// Full-screen shade behind splash captions.
        static constexpr engine::Color shade{0.02f, 0.03f, 0.05f, 0.78f};
        /// Main text.
        static constexpr engine::Color text{0.96f, 0.97f, 1.0f, 1.0f};
        /// Secondary text (labels).
        static constexpr engine::Color label{0.68f, 0.74f, 0.84f, 1.0f};
        /// Gold accents (credits, coins).
        static constexpr engine::Color gold{1.0f, 0.78f, 0.2f, 1.0f};
        /// Police blue.
        static constexpr engine::Color police{0.2f, 0.45f, 1.0f, 1.0f};
        /// Warning red.
        static constexpr engine::Color alert{0.93f, 0.24f, 0.2f, 1.0f};
        /// Positive green.
        static constexpr engine::Color good{0.3f, 0.88f, 0.4f, 1.0f};
        /// Empty part of bars and dials.
        static constexpr engine::Color track{0.18f, 0.21f, 0.27f, 0.85f};
    };

    /// A plain UI rectangle of `size` under `parent`, anchored and pivoted at `anchor`.
    static engine::RectTransform* Rect(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                                       engine::Vector2 position, engine::Vector2 size);
    /// A rectangle stretched over its parent.
    static engine::RectTransform* Stretched(engine::Transform* parent, const std::string& name);
    /// A plain-colour image (no raycast target: the touch controls lie under the HUD).
    static engine::Image* Image(engine::Transform* parent, const std::string& name, engine::Color color,
                                engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
    /// A filled image (`fill` from 0 to 1) with the given fill method.
    static engine::Image* Filled(engine::Transform* parent, const std::string& name, engine::Color color,
                                 engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                 engine::Image::FillMethod method);
    /// A label of `fontSize` canvas units aligned by `alignment` inside its rectangle.
    static engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text,
                               int fontSize, engine::Color color, engine::TextAnchor alignment, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size);
    /// A push button with a centred caption.
    static engine::Button* Button(engine::Transform* parent, const std::string& name, const std::string& caption,
                                  engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
    /// Adds an instrument of `type` to the object of `element` (its text or image must be there).
    static game::HUD* Instrument(engine::Transform* element, game::Gameplay& gameplay, game::HUD::Type type,
                                 game::HUD::UpdateType updateType = game::HUD::UpdateType::Update);
    /// The translation of `term` (its key when the term table lacks it).
    static std::string Term(const char* term);
};

}  // namespace content
