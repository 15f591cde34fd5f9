#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/net_host.hpp"
#include "engine/net/net_message.hpp"

namespace engine {

/// Something the room client learnt during one Service call.
struct RoomClientEvent {
    enum class Kind {
        Joined,        ///< in a room: `joined` holds the own actor, the master and the others
        JoinFailed,    ///< no room: `detail` says why (unreachable, refused, timed out)
        PlayerJoined,  ///< `player` entered the room
        PlayerLeft,    ///< `left` holds the actor gone and the master after it
        CarState,      ///< `state` of another player's car
        RemoteCall,    ///< `call` from another player's car
        Left,          ///< out of the room (asked for, or the connection was lost)
    };
    Kind kind = Kind::Left;
    NetJoinAccepted joined;
    NetRoomPlayer player;
    NetPlayerLeft left;
    NetCarState state;
    NetRemoteCallMessage call;
    std::string detail;
};

/// The client side of a room server connection: connects, joins a room with the player's car,
/// sends its car's state and remote calls, and reports what the room does. Every failure before
/// the room is reached ends in one JoinFailed event, within `joinTimeoutSeconds` at most.
class RoomClient {
public:
    /// How the client runs.
    struct Options {
        /// A join not answered within this long fails, seconds (> 0).
        double joinTimeoutSeconds = 5.0;
        /// The client's clock, seconds; empty: a steady clock.
        std::function<double()> clock;
    };

    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    /// Starts connecting to `hostName`:`port` and asks to join with `join` once connected. Always
    /// returns a client; a name that does not resolve gives JoinFailed at the first Service.
    static std::unique_ptr<RoomClient> Connect(const std::string& hostName, std::uint16_t port, NetJoin join,
                                               Options options);
    /// Same with the default options.
    static std::unique_ptr<RoomClient> Connect(const std::string& hostName, std::uint16_t port, NetJoin join);

    /// Sends and receives; handles at most `maxEvents` network events without waiting more
    /// than `timeoutMs` for the first. Returns what happened, in order.
    std::vector<RoomClientEvent> Service(std::uint32_t timeoutMs = 0, int maxEvents = 64);
    /// Sends the own car's state (its actor is filled in); false outside a room.
    bool SendCarState(NetCarState state);
    /// Sends a remote call of the own car to the other players; false outside a room.
    bool SendRemoteCall(NetRemoteCall call, bool argument);
    /// Sends raw bytes (tests of the server's checks); false without a connection.
    bool SendRaw(NetChannel channel, const std::vector<std::uint8_t>& bytes);
    /// Leaves the room and the server; a Left event follows.
    void Leave();

    /// True between Joined and Left.
    [[nodiscard]] bool inRoom() const { return state_ == State::InRoom; }
    /// The own actor id in the room (0 outside).
    [[nodiscard]] std::uint16_t actor() const { return actor_; }
    /// The room's master client (0 outside).
    [[nodiscard]] std::uint16_t master() const { return master_; }
    /// The room's id (0 outside).
    [[nodiscard]] std::uint32_t room() const { return room_; }
    /// Car states sent and received so far.
    [[nodiscard]] std::uint64_t statesSent() const { return statesSent_; }
    [[nodiscard]] std::uint64_t statesReceived() const { return statesReceived_; }
    /// Server messages dropped by the decoder.
    [[nodiscard]] std::uint64_t malformedReceived() const { return malformed_; }

private:
    enum class State { Connecting, Joining, InRoom, Closed };

    RoomClient(std::unique_ptr<NetHost> host, NetJoin join, Options options);
    double Now() const;
    void OnMessage(const NetMessage& message, std::vector<RoomClientEvent>& out);
    void Fail(std::string detail, std::vector<RoomClientEvent>& out);
    void Close(std::vector<RoomClientEvent>& out);

    std::unique_ptr<NetHost> host_;
    NetJoin join_;
    Options options_;
    State state_ = State::Connecting;
    std::uint32_t server_ = 0;
    std::uint16_t actor_ = 0;
    std::uint16_t master_ = 0;
    std::uint32_t room_ = 0;
    double deadline_ = 0.0;
    std::uint64_t statesSent_ = 0;
    std::uint64_t statesReceived_ = 0;
    std::uint64_t malformed_ = 0;
};

}  // namespace engine
