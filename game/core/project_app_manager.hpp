#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace game {

/// Companion of the lifecycle object: the receiver of its initialized message. It survives
/// scene changes like the lifecycle object.
class ProjectAppManager : public engine::Behaviour {
public:
    /// Message name that reaches OnAppManagerInitialized.
    static constexpr const char* initializedMessage = "OnAppManagerInitialized";

    /// Registers the initialized message's receiver.
    ProjectAppManager();

    /// The one instance: the known one, else the first found in the loaded scenes; nullptr
    /// when there is none (reported through Debugger, which writes nothing).
    static ProjectAppManager* instance();

    /// Receiver of the lifecycle object's initialized message; it does nothing.
    void OnAppManagerInitialized();

    void Awake() override;

private:
    static inline engine::Ref<ProjectAppManager> _instance;
};

}  // namespace game
