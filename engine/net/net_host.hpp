#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// The two channels of a connection.
enum class NetChannel : std::uint8_t {
    Reliable = 0,    ///< ordered and resent: join, leave, room events, remote calls
    Unreliable = 1,  ///< sequenced, late packets dropped: car state
};

/// What one service call of a host found.
struct NetEvent {
    enum class Kind { Connected, Received, Disconnected };
    Kind kind = Kind::Received;
    /// The host's id of the peer (1..; stable while the peer is connected).
    std::uint32_t peer = 0;
    NetChannel channel = NetChannel::Reliable;
    std::vector<std::uint8_t> data;
};

/// One UDP endpoint over ENet: a server listening on a port, or a client with one connection.
/// Not thread-safe; the owner services it from one thread.
class NetHost {
public:
    ~NetHost();
    NetHost(const NetHost&) = delete;
    NetHost& operator=(const NetHost&) = delete;

    /// A server on `port` (0: any free port) of every local address for at most `maxPeers`
    /// connections; nullopt with a log line when the port cannot be bound.
    static std::unique_ptr<NetHost> Listen(std::uint16_t port, std::size_t maxPeers);
    /// A client connecting to `hostName`:`port`; null when the name does not resolve. The
    /// connection is made during later Service calls (Connected or Disconnected).
    static std::unique_ptr<NetHost> Connect(const std::string& hostName, std::uint16_t port);

    /// The bound UDP port (the chosen one when listening on 0).
    [[nodiscard]] std::uint16_t port() const;
    /// Queues `bytes` to `peer` on `channel`; false for an unknown peer or a full queue.
    bool Send(std::uint32_t peer, NetChannel channel, std::span<const std::uint8_t> bytes);
    /// Sends queued packets now.
    void Flush();
    /// Closes the connection to `peer` (announced to it); its Disconnected event follows.
    void Disconnect(std::uint32_t peer);
    /// Tells every peer the connection is closed and forgets them (a server shutting down); no
    /// events follow.
    void DisconnectAllNow();
    /// Drops `peer` at once without telling it, no event follows.
    void DropPeer(std::uint32_t peer);
    /// Sends and receives; waits up to `timeoutMs` (0: none) for the next event.
    std::optional<NetEvent> Service(std::uint32_t timeoutMs);
    /// ENet's round-trip estimate to `peer`, ms (0 for an unknown peer).
    [[nodiscard]] std::uint32_t RoundTripMs(std::uint32_t peer) const;

private:
    struct Impl;
    explicit NetHost(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
