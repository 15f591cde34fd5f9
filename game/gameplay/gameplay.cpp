#include "game/gameplay/gameplay.hpp"

namespace game {

Gameplay* Gameplay::_instance() { return instance_.Get(); }

void Gameplay::Awake() { instance_ = this; }

void Gameplay::OnDestroy() {
    if (instance_ == this) {
        instance_.Reset();
    }
}

}  // namespace game
