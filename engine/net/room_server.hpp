#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/net/net_host.hpp"
#include "engine/net/net_message.hpp"

namespace engine {

/// How a room server runs.
struct RoomServerOptions {
    /// UDP port to listen on (0: any free port).
    std::uint16_t port = 0;
    /// Most players per room (2..kNetMaxRoomPlayers); a join asking for more gets this many.
    std::size_t maxPlayers = 4;
    /// Most rooms at once (>= 1); a join that needs a new room beyond it is refused.
    std::size_t maxRooms = 64;
    /// The only game version a join may carry.
    std::string gameVersion = "1.0";
    /// A peer that sends nothing for this long is disconnected, seconds (> 0).
    double idleTimeoutSeconds = 30.0;
    /// Car-state messages a peer may send per second (and in one burst).
    double stateRate = 30.0;
    /// Reliable messages (joins, leaves, remote calls) a peer may send per second (and in one burst).
    double reliableRate = 10.0;
    /// A peer is disconnected after this many malformed, spoofed or unexpected messages.
    int malformedLimit = 5;
    /// Whether a car name of a join is known; empty accepts any printable name.
    std::function<bool(std::string_view)> carNameCheck;
    /// The server's clock, seconds; empty: a steady clock. Tests pass their own.
    std::function<double()> clock;
};

/// What the server dropped and did, since start.
struct RoomServerCounters {
    std::uint64_t received = 0;
    std::uint64_t relayed = 0;        ///< messages sent on to other players
    std::uint64_t malformed = 0;      ///< failed the decoder, wrong channel or unexpected type
    std::uint64_t spoofed = 0;        ///< claimed another actor
    std::uint64_t rateLimited = 0;    ///< above the peer's rate
    std::uint64_t notInRoom = 0;      ///< state or calls from a peer outside a room
    std::uint64_t refusedJoins = 0;
    std::uint64_t malformedDisconnects = 0;
    std::uint64_t idleDisconnects = 0;
};

/// The multiplayer relay: owns rooms, puts each joining peer into an open room (or a new one),
/// assigns actor ids, keeps a master client per room and hands it over when it leaves, and
/// relays car state and remote calls to every other player of the sender's room. Nothing a
/// peer sends is trusted: each message is decoded and checked, the sender of a relayed message
/// is the server's own record of the peer, and abusive peers are disconnected.
class RoomServer {
public:
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    /// A server listening as `options` say; null (logged) when the port cannot be bound.
    static std::unique_ptr<RoomServer> Start(RoomServerOptions options);

    /// The UDP port the server listens on.
    [[nodiscard]] std::uint16_t port() const;
    /// Handles up to `maxEvents` network events, waiting up to `timeoutMs` for the first, then
    /// disconnects idle peers; returns the number of events handled.
    int Service(std::uint32_t timeoutMs, int maxEvents);
    /// Rooms open now.
    [[nodiscard]] std::size_t RoomCount() const { return rooms_.size(); }
    /// Players in rooms now.
    [[nodiscard]] std::size_t PlayerCount() const;
    /// What was dropped and relayed so far.
    [[nodiscard]] const RoomServerCounters& counters() const { return counters_; }
    /// Writes the counters to the log as one line.
    void LogCounters() const;

private:
    struct TokenBucket {
        double tokens = 0.0;
        double last = 0.0;
        bool Take(double now, double rate);
    };
    struct Peer {
        std::uint32_t room = 0;
        std::uint16_t actor = 0;
        std::string carName;
        double lastHeard = 0.0;
        TokenBucket stateBucket;
        TokenBucket reliableBucket;
        int strikes = 0;
    };
    struct Room {
        std::uint32_t id = 0;
        std::size_t maxPlayers = 4;
        std::uint16_t nextActor = 1;
        std::uint16_t master = 0;
        /// Peer ids in join order.
        std::vector<std::uint32_t> members;
    };

    RoomServer(RoomServerOptions options, std::unique_ptr<NetHost> host);
    double Now() const;
    void OnReceived(std::uint32_t peerId, NetChannel channel, const std::vector<std::uint8_t>& data);
    void OnJoin(std::uint32_t peerId, Peer& peer, const NetJoin& join);
    void Relay(std::uint32_t peerId, const Peer& peer, NetChannel channel, const NetMessage& message);
    void Strike(std::uint32_t peerId, Peer& peer, std::string_view why);
    void RemoveFromRoom(std::uint32_t peerId, Peer& peer);
    void DropIdlePeers();
    Room* FindOpenRoom(std::size_t maxPlayers);
    void SendTo(std::uint32_t peerId, NetChannel channel, const NetMessage& message);

    RoomServerOptions options_;
    std::unique_ptr<NetHost> host_;
    std::unordered_map<std::uint32_t, Peer> peers_;
    std::map<std::uint32_t, Room> rooms_;
    std::uint32_t nextRoom_ = 1;
    RoomServerCounters counters_;
    double lastCountersLog_ = 0.0;
};

}  // namespace engine
