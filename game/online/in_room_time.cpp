/*
 * Both room events lead to one shared step that only advances a counter.
 */
#include "game/online/in_room_time.hpp"

namespace game {

void InRoomTime::OnJoinedRoom() {
    SetRoomStartTimestamp();
}

void InRoomTime::OnMasterClientSwitched() {
    SetRoomStartTimestamp();
}

void InRoomTime::SetRoomStartTimestamp() {
    ++startTimeSteps_;
}

}  // namespace game
