/*
 * Measures how long each car stays near one spot and adds up the time in which some car has stayed
 * too long. Each sample clears the seen marks, matches the live cars to their open spells, then
 * drops the spells no car claimed. Samples must come in time order, since lengths are differences
 * between the passed times.
 */
#include "app/stand_still_watch.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "game/vehicle/car.hpp"

namespace app {
namespace {

double GroundDistance(engine::Vector3 a, engine::Vector3 b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dz = static_cast<double>(a.z) - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

double StandStillWatch::longSpellShare() const noexcept { return watched_ > 0.0 ? longSpellTime_ / watched_ : 0.0; }

// Only logs, and only for spells already announced as long; the caller must remove or overwrite
// the spell itself.
void StandStillWatch::EndSpell(const Spell& spell, double now) const {
    if (!spell.logged) {
        return;
    }
    const game::Car* car = spell.car.Get();
    engine::LogInfo("stand-still: car '{}' moves again after {:.1f} s at ({:.1f}, {:.1f}), at {:.2f} s",
                    car != nullptr ? car->gameObject()->name : std::string("(removed)"), now - spell.since,
                    spell.start.x, spell.start.z, now);
}

void StandStillWatch::Sample(const std::vector<engine::Ref<game::Car>>& cars, double now, double frameSeconds,
                             bool resultShown) {
    if (resultShown) {
        for (const Spell& spell : spells_) {
            EndSpell(spell, now);
        }
        spells_.clear();
        return;
    }
    watched_ += frameSeconds;
    for (Spell& spell : spells_) {
        spell.seen = false;
    }
    // One flag for all cars, so a frame with several long spells adds its time only once.
    bool longSpell = false;
    for (const engine::Ref<game::Car>& ref : cars) {
        const game::Car* car = ref.Get();
        if (car == nullptr || !car->gameObject()->activeInHierarchy()) {
            continue;
        }
        const engine::Vector3 position = car->transform()->Position();
        auto spell = std::find_if(spells_.begin(), spells_.end(), [car](const Spell& s) { return s.car.Get() == car; });
        if (spell == spells_.end()) {
            // The insertion may move the vector's storage and invalidate the iterator, so the loop
            // moves on at once; starting as seen keeps the new spell through the sweep below.
            spells_.push_back({ref, position, now, false, true});
            continue;
        }
        spell->seen = true;
        // Measured from the spell's start, not the last sample, so creeping adds up: at 0.5 m per
        // sample in a straight line, the seventh, 3.5 m away, ends the spell.
        if (GroundDistance(position, spell->start) > kStillRadius) {
            EndSpell(*spell, now);
            *spell = {ref, position, now, false, true};
            continue;
        }
        const double length = now - spell->since;
        longest_ = std::max(longest_, length);
        // Strictly longer: a spell begun at 100.0 s is not yet long at 110.0 s but is at 110.5 s,
        // and its first ten seconds are not added afterwards.
        if (length > kLongSpell) {
            longSpell = true;
            if (!spell->logged) {
                spell->logged = true;
                engine::LogInfo(
                    "stand-still: car '{}' has stayed within {:.0f} m of ({:.1f}, {:.1f}) for {:.0f} s, at {:.2f} s",
                    car->gameObject()->name, kStillRadius, spell->start.x, spell->start.z, kLongSpell, now);
            }
        }
    }
    // Cars that were removed or deactivated end their spells.
    std::erase_if(spells_, [this, now](const Spell& spell) {
        if (spell.seen) {
            return false;
        }
        EndSpell(spell, now);
        return true;
    });
    if (longSpell) {
        longSpellTime_ += frameSeconds;
    }
}

}  // namespace app
