#pragma once

#include "engine/core/behaviour.hpp"

namespace engine {

/// The ears of the scene: the audio system places the listener at this object's position and
/// orientation every frame. The most recently enabled listener wins; with none enabled, the
/// object tagged "MainCamera" is used, else the world origin looking along +Z.
class AudioListener : public Behaviour {
public:
    /// The listener in use, or nullptr.
    static AudioListener* Active();

    /// Becomes the active listener.
    void OnEnable() override;
    /// Hands over to the previously enabled listener still enabled.
    void OnDisable() override;
};

}  // namespace engine
