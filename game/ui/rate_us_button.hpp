#pragma once

#include "game/ui/link_button.hpp"

namespace game {

/// A link button to this application's store page: the store's deep link, else its web link.
class RateUsButton : public LinkButton {
public:
    void Awake() override;
};

}  // namespace game
