#pragma once

#include <string_view>

#include "game/core/app_const.hpp"

namespace content {

/// The car named on the command line for one run: it becomes the selected car of its kind
/// (the civil or the police choice, and the overall choice) for the run, and the choice the
/// player had saved is put back when the run ends.
class LaunchCar {
public:
    /// Makes `carName` (a catalogue name, matched ignoring ASCII case) the selected car and
    /// remembers the saved choice; false, logged and nothing changed, when the catalogue has no
    /// such car. Needs the catalogue and the save store (after the lifecycle object started).
    static bool Select(std::string_view carName);
    /// When no usable car of the kind `mode` drives is selected (a fresh save: the garage never
    /// ran), selects the catalogue's first selectable car of that kind for the run the same way.
    static void SelectDefaultFor(game::AppConst::GameMode mode);
    /// Writes back the choice saved before the first Select of the run; nothing when none ran.
    static void RestoreSaved();
};

}  // namespace content
