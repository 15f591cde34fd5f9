#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// A set of layers (bit i = layer i, 0..31) for ray casts, cameras and collision filters, and
/// the process-wide table of layer names.
///
/// Built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
/// Content defines its own ("Vehicle", "Building"...) with DefineLayer at start-up.
struct LayerMask {
    /// Number of layers.
    static constexpr int kLayerCount = 32;

    /// Bit i set = layer i included.
    std::uint32_t value = 0;

    /// The empty mask.
    constexpr LayerMask() = default;
    /// A mask from raw bits.
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}

    /// Every layer.
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFU); }
    /// No layer.
    static constexpr LayerMask Nothing() { return LayerMask(0U); }
    /// The mask of one layer (empty outside 0..31).
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < kLayerCount ? LayerMask(1U << static_cast<unsigned>(layer)) : LayerMask();
    }

    /// True when `layer` (0..31) is in the mask; false outside that range.
    [[nodiscard]] constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1U << static_cast<unsigned>(layer))) != 0;
    }

    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(value | other.value); }
    constexpr LayerMask operator&(LayerMask other) const { return LayerMask(value & other.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask& other) const = default;

    /// Index of the layer called `name`, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// Name of layer `layer`; empty for unnamed layers and indices outside 0..31.
    static std::string LayerToName(int layer);
    /// Mask of the named layers; unknown names are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    /// Names layer `index` (0..31); renaming a built-in layer or an index out of range is refused
    /// with an error and returns false.
    static bool DefineLayer(int index, std::string name);
    /// Back to the built-in names only (tests).
    static void ResetLayers();
};

}  // namespace engine
