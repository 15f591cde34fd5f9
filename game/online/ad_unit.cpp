/*
 * Turns an advertisement kind into a printable name; a value outside the enum gives "Unknown".
 */
#include "game/online/ad_unit.hpp"

namespace game {

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "Banner";
        case AdKind::Interstitial:
            return "Interstitial";
        case AdKind::RewardedVideo:
            return "RewardedVideo";
    }
    return "Unknown";
}

}  // namespace game
