#pragma once

#include <string_view>

#include "engine/core/behaviour.hpp"

namespace game {

/// Reacts to joining a room and to a change of the room's master client by running its
/// start-time step. The room start time under `StartTimeKey` is reserved: nothing reads or
/// writes it yet.
class InRoomTime : public engine::Behaviour {
public:
    /// The room property name reserved for the room's start time.
    static constexpr std::string_view StartTimeKey = "#rt";
    /// The room's start time (server milliseconds); 0 while unknown.
    int roomStartTimestamp = 0;

    /// The local player joined a room.
    void OnJoinedRoom();
    /// The room's master client changed.
    void OnMasterClientSwitched();
    /// Times the start-time step ran (joins and master changes seen).
    [[nodiscard]] int startTimeSteps() const { return startTimeSteps_; }

private:
    /// The start-time step; ends at once without touching the room property.
    void SetRoomStartTimestamp();

    int startTimeSteps_ = 0;
};

}  // namespace game
