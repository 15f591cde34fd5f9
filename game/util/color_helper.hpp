#pragma once

#include "engine/math/color.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Colour chores of the screens: alpha changes, hexadecimal texts, and the named colours the
/// engine's colour type lacks (components 0..1).
class ColorHelper {
public:
    /// Orange.
    static constexpr engine::Color orange{1.0f, 0.64705884f, 0.0f, 1.0f};
    /// Dark orange.
    static constexpr engine::Color darkorange{1.0f, 0.54901963f, 0.0f, 1.0f};
    /// Purple.
    static constexpr engine::Color purple{0.5019608f, 0.0f, 0.5019608f, 1.0f};
    /// Violet.
    static constexpr engine::Color violet{0.93333334f, 0.50980395f, 0.93333334f, 1.0f};
    /// Olive.
    static constexpr engine::Color olive{0.5019608f, 0.5019608f, 0.0f, 1.0f};
    /// Light yellow.
    static constexpr engine::Color lightyellow{1.0f, 1.0f, 0.8784314f, 1.0f};
    /// Beige.
    static constexpr engine::Color beige{0.9607843f, 0.9607843f, 0.8627451f, 1.0f};
    /// Salmon.
    static constexpr engine::Color salmon{0.98039216f, 0.5019608f, 0.44705883f, 1.0f};
    /// Brown.
    static constexpr engine::Color brown{0.64705884f, 0.16470589f, 0.16470589f, 1.0f};
    /// Slate grey.
    static constexpr engine::Color slategrey{0.4392157f, 0.5019608f, 0.5647059f, 1.0f};
    /// Pink.
    static constexpr engine::Color pink{1.0f, 0.7529412f, 0.79607844f, 1.0f};
    /// Gold.
    static constexpr engine::Color gold{1.0f, 0.84313726f, 0.0f, 1.0f};
    /// Dark sea green.
    static constexpr engine::Color darkseagreen{0.56078434f, 0.7372549f, 0.56078434f, 1.0f};
    /// Turquoise.
    static constexpr engine::Color turquoise{0.2509804f, 0.8784314f, 0.8156863f, 1.0f};
    /// Lavender.
    static constexpr engine::Color lavender{0.9019608f, 0.9019608f, 0.98039216f, 1.0f};
    /// Light sky blue.
    static constexpr engine::Color lightskyblue{0.5294118f, 0.80784315f, 0.98039216f, 1.0f};
    /// Light steel blue.
    static constexpr engine::Color lightsteelblue{0.6901961f, 0.76862746f, 0.87058824f, 1.0f};
    /// Steel blue.
    static constexpr engine::Color steelblue{0.27450982f, 0.50980395f, 0.7058824f, 1.0f};
    /// Navy.
    static constexpr engine::Color navy{0.0f, 0.0f, 0.5019608f, 1.0f};
    /// Silver.
    static constexpr engine::Color silver{0.7529412f, 0.7529412f, 0.7529412f, 1.0f};
    /// Azure.
    static constexpr engine::Color azure{0.9411765f, 1.0f, 1.0f, 1.0f};
    /// Indigo.
    static constexpr engine::Color indigo{0.29411766f, 0.0f, 0.50980395f, 1.0f};

    /// The same colour with alpha `a` (0..1).
    static engine::Color SetAlpha(engine::Color color, float a);
    /// Red, green and blue from the first three hexadecimal byte pairs ("4F5D73", further digits
    /// such as an alpha pair ignored), alpha 1; nullopt with the reason when they are not hex.
    static std::optional<engine::Color> TryHexToColor(std::string_view hex, std::string* error = nullptr);
    /// `TryHexToColor`, but a malformed text is logged and gives opaque black.
    static engine::Color HexToColor(std::string_view hex);
    /// "RRGGBB" in upper-case hexadecimal, each component rounded to a byte; alpha left out.
    static std::string ColorToHex(engine::Color color);
};

}  // namespace game
