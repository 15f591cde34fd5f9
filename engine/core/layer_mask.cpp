/*
 * Keeps one process-wide table of 32 layer names and translates between names, indices and masks.
 * Unnamed layers hold an empty string, which look-ups never match.
 */
#include "engine/core/layer_mask.hpp"

#include <array>

#include "engine/core/log.hpp"

namespace engine {
namespace {

using Names = std::array<std::string, LayerMask::kLayerCount>;

// Index 3 is left unnamed, so content may define it like any index from 6 up.
Names BuiltIn() {
    Names names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

Names& Table() {
    static Names names = BuiltIn();
    return names;
}

// Asks a fresh built-in set, not the live table, so a layer named by content can still be renamed.
bool IsBuiltIn(int index) { return !BuiltIn()[static_cast<std::size_t>(index)].empty(); }

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) {
        return -1;
    }
    const Names& names = Table();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        return {};
    }
    return Table()[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (const std::string_view name : names) {
        // An unknown name becomes -1, and Of(-1) is the empty mask, so it adds no bits.
        mask = mask | Of(NameToLayer(name));
    }
    return mask;
}

bool LayerMask::DefineLayer(int index, std::string name) {
    if (index < 0 || index >= kLayerCount) {
        LogError("DefineLayer: index {} is outside 0..31", index);
        return false;
    }
    if (IsBuiltIn(index)) {
        LogError("DefineLayer: layer {} is the built-in layer '{}'", index, Table()[static_cast<std::size_t>(index)]);
        return false;
    }
    // Giving a layer its current name again is accepted. An empty name gives -1 here, so it passes
    // and clears the layer's name.
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != index) {
        LogError("DefineLayer: the name '{}' already names layer {}", name, existing);
        return false;
    }
    Table()[static_cast<std::size_t>(index)] = std::move(name);
    return true;
}

void LayerMask::ResetLayers() { Table() = BuiltIn(); }

}  // namespace engine
