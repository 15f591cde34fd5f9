#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace game {

/// The version label: when created, its text element shows "v" and the application version,
/// followed by " Development build" when Debugger::isDebugging (never, in this game).
class VersionText : public engine::Behaviour {
public:
    /// The text element (the one on this object when not set).
    engine::Ref<engine::Text> text;

    void Awake() override;
};

}  // namespace game
