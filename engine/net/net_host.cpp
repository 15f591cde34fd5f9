/*
 * Wraps an ENet host as a server or client endpoint and turns its events into NetEvent values.
 * Callers know peers by number: the id sits in the ENet peer's data pointer, and a map leads from
 * id back to peer, so the two must change together. Listen and Connect build the host; Send then
 * queues packets, and Flush or Service puts them on the wire. Connecting, receiving and timeouts
 * make progress inside Service, so the owner has to keep calling it.
 */
#include "engine/net/net_host.hpp"

#include <enet/enet.h>

#include <mutex>
#include <unordered_map>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// Must cover the NetChannel values, which Send uses directly as ENet channel numbers.
constexpr std::size_t kChannels = 2;
// A connection that answers nothing for this long is dropped (ms); also bounds the wait for a
// server that cannot be reached.
constexpr enet_uint32 kPeerTimeoutMinMs = 1500;
constexpr enet_uint32 kPeerTimeoutMaxMs = 3000;

// ENet's global set-up, made once per process and kept (ENet has no reference count).
bool InitializeOnce() {
    static std::once_flag once;
    static bool ready = false;
    // Concurrent first callers wait for the one set-up. A failure is remembered and not retried.
    std::call_once(once, [] {
        ready = enet_initialize() == 0;
        if (!ready) {
            LogError("net: ENet could not be initialised");
        }
    });
    return ready;
}

}  // namespace

struct NetHost::Impl {
    ENetHost* host = nullptr;
    // The peers live inside `host`, so these pointers end with it.
    std::unordered_map<std::uint32_t, ENetPeer*> peers;
    // Starts at 1 because an id of 0 is a null data pointer, meaning "no id yet".
    std::uint32_t nextPeer = 1;

    ~Impl() {
        if (host != nullptr) {
            // Sends what is still queued. Destroying the host announces nothing, so a remote side
            // not told earlier notices only by its timeout.
            enet_host_flush(host);
            enet_host_destroy(host);
        }
    }

    std::uint32_t Adopt(ENetPeer* peer) {
        // Ids count up rather than follow ENet's reused peer slots, so an old id does not reach a
        // newer connection.
        const std::uint32_t id = nextPeer++;
        peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        peers[id] = peer;
        return id;
    }

    static std::uint32_t IdOf(const ENetPeer* peer) {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(peer->data));
    }

    ENetPeer* Find(std::uint32_t id) const {
        const auto it = peers.find(id);
        return it == peers.end() ? nullptr : it->second;
    }
};

NetHost::NetHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
NetHost::~NetHost() = default;

std::unique_ptr<NetHost> NetHost::Listen(std::uint16_t port, std::size_t maxPeers) {
    if (!InitializeOnce()) {
        return nullptr;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    auto impl = std::make_unique<Impl>();
    impl->host = enet_host_create(&address, maxPeers, kChannels, 0, 0);
    if (impl->host == nullptr) {
        LogError("net: cannot listen on UDP port {} (in use or not allowed)", port);
        return nullptr;
    }
    return std::unique_ptr<NetHost>(new NetHost(std::move(impl)));
}

std::unique_ptr<NetHost> NetHost::Connect(const std::string& hostName, std::uint16_t port) {
    if (!InitializeOnce()) {
        return nullptr;
    }
    ENetAddress address{};
    // Resolves the name synchronously, so it can block the caller.
    if (enet_address_set_host(&address, hostName.c_str()) != 0) {
        LogWarn("net: the server name '{}' does not resolve", hostName);
        return nullptr;
    }
    address.port = port;
    auto impl = std::make_unique<Impl>();
    impl->host = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (impl->host == nullptr) {
        LogError("net: cannot open a client socket");
        return nullptr;
    }
    ENetPeer* peer = enet_host_connect(impl->host, &address, kChannels, 0);
    if (peer == nullptr) {
        LogError("net: no free connection slot to reach {}:{}", hostName, port);
        return nullptr;
    }
    enet_peer_timeout(peer, 0, kPeerTimeoutMinMs, kPeerTimeoutMaxMs);
    // Adopted before the handshake, so the Connected event, or the Disconnected one of a failed
    // attempt, carries this id.
    impl->Adopt(peer);
    return std::unique_ptr<NetHost>(new NetHost(std::move(impl)));
}

std::uint16_t NetHost::port() const {
    ENetAddress bound{};
    // Asks the socket, since the system picks the port when 0 was requested.
    if (enet_socket_get_address(impl_->host->socket, &bound) != 0) {
        return impl_->host->address.port;
    }
    return bound.port;
}

bool NetHost::Send(std::uint32_t peer, NetChannel channel, std::span<const std::uint8_t> bytes) {
    ENetPeer* target = impl_->Find(peer);
    // A client's peer is known from Connect on but cannot send until the handshake is done; a peer
    // being disconnected is refused too.
    if (target == nullptr || target->state != ENET_PEER_STATE_CONNECTED) {
        return false;
    }
    const enet_uint32 flags = channel == NetChannel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    // ENet copies the bytes, so the span need not outlive this call.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (packet == nullptr) {
        return false;
    }
    if (enet_peer_send(target, static_cast<enet_uint8>(channel), packet) != 0) {
        // ENet owns the packet only once it has accepted it.
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void NetHost::Flush() {
    enet_host_flush(impl_->host);
}

void NetHost::Disconnect(std::uint32_t peer) {
    if (ENetPeer* target = impl_->Find(peer)) {
        // Packets already queued go out first. The id stays in the map until Service reports the
        // disconnect.
        enet_peer_disconnect_later(target, 0);
    }
}

void NetHost::DisconnectAllNow() {
    for (auto& [id, peer] : impl_->peers) {
        peer->data = nullptr;
        // Sends its notice once and unreliably; if it is lost, the remote side falls back on its
        // timeout.
        enet_peer_disconnect_now(peer, 0);
    }
    impl_->peers.clear();
    enet_host_flush(impl_->host);
}

void NetHost::DropPeer(std::uint32_t peer) {
    if (ENetPeer* target = impl_->Find(peer)) {
        impl_->peers.erase(peer);
        // ENet reuses the slot: a leftover id would make Service treat the next connection in it
        // as this peer.
        target->data = nullptr;
        enet_peer_reset(target);
    }
}

std::optional<NetEvent> NetHost::Service(std::uint32_t timeoutMs) {
    ENetEvent event{};
    // Nothing within the timeout and an ENet error both end up as nullopt. One call yields one
    // event at most, so draining takes repeated calls.
    if (enet_host_service(impl_->host, &event, timeoutMs) <= 0) {
        return std::nullopt;
    }
    NetEvent out;
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            out.kind = NetEvent::Kind::Connected;
            // A client's peer already has its id from Connect; an incoming one on a server gets it
            // here.
            out.peer = Impl::IdOf(event.peer) != 0 ? Impl::IdOf(event.peer) : impl_->Adopt(event.peer);
            enet_peer_timeout(event.peer, 0, kPeerTimeoutMinMs, kPeerTimeoutMaxMs);
            return out;
        case ENET_EVENT_TYPE_RECEIVE:
            out.kind = NetEvent::Kind::Received;
            out.peer = Impl::IdOf(event.peer);
            out.channel = event.channelID == 0 ? NetChannel::Reliable : NetChannel::Unreliable;
            // Copied out because the received packet is ours to destroy.
            out.data.assign(event.packet->data, event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
            return out;
        case ENET_EVENT_TYPE_DISCONNECT:
            out.kind = NetEvent::Kind::Disconnected;
            // Read before the data pointer is cleared. By the time the caller sees the event, Send
            // to this id returns false.
            out.peer = Impl::IdOf(event.peer);
            impl_->peers.erase(out.peer);
            event.peer->data = nullptr;
            return out;
        case ENET_EVENT_TYPE_NONE:
            break;
    }
    return std::nullopt;
}

std::uint32_t NetHost::RoundTripMs(std::uint32_t peer) const {
    const ENetPeer* target = impl_->Find(peer);
    // Starts from ENet's default of 500 ms until replies have been measured.
    return target == nullptr ? 0 : target->roundTripTime;
}

}  // namespace engine
