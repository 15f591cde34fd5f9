/*
 * Seats connected peers in rooms and forwards car states and remote calls between the members of
 * each. Service takes network events, and OnReceived passes each message through decoding,
 * channel, rate and sender checks before OnJoin or Relay acts on it. Peers and rooms refer to each
 * other by id: a room lists its member peers, and a peer holds its room, with 0 for none.
 * RemoveFromRoom must therefore run before a peer's entry is erased, or the room would keep a
 * member that lookups cannot find.
 */
#include "engine/net/room_server.hpp"

#include <algorithm>
#include <chrono>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// The counters reach the log at most this often while messages are dropped, seconds.
constexpr double kCountersLogPeriod = 10.0;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A lost car state is soon replaced by the next one, while the other messages must arrive.
// RoomClient sends on the same channels, and OnReceived strikes a mismatch.
NetChannel ChannelOf(NetMessageType type) {
    return type == NetMessageType::CarState ? NetChannel::Unreliable : NetChannel::Reliable;
}

}  // namespace

// The rate is both the refill per second and the most the bucket holds. At a rate of 20, an empty
// bucket holds 5 tokens after 0.25 s and 4 once one is taken; after 3 s it holds 20, not 60. A
// rate below 1 lets nothing through.
bool RoomServer::TokenBucket::Take(double now, double rate) {
    tokens = std::min(rate, tokens + (now - last) * rate);
    // Moves on even when the message is refused, because the time up to now has already been
    // credited.
    last = now;
    if (tokens < 1.0) {
        return false;
    }
    tokens -= 1.0;
    return true;
}

RoomServer::RoomServer(RoomServerOptions options, std::unique_ptr<NetHost> host)
    : options_(std::move(options)), host_(std::move(host)) {
    // Starts the period now, so the first periodic counter line comes 10 seconds later at the
    // earliest.
    lastCountersLog_ = Now();
}

RoomServer::~RoomServer() {
    // The players learn at once that the room is gone instead of after their timeout.
    host_->DisconnectAllNow();
    LogCounters();
}

std::unique_ptr<RoomServer> RoomServer::Start(RoomServerOptions options) {
    // A room needs two players to relay anything, and the protocol allows at most 16, so a setting
    // of 40 becomes 16.
    options.maxPlayers = std::clamp<std::size_t>(options.maxPlayers, 2, kNetMaxRoomPlayers);
    options.maxRooms = std::max<std::size_t>(options.maxRooms, 1);
    // Leaves 16 connections beyond the seats, so clients can still connect and be told that the
    // server is full. Ten rooms of 4 give 56.
    const std::size_t peers = std::min<std::size_t>(options.maxPlayers * options.maxRooms + 16, 4095);
    std::unique_ptr<NetHost> host = NetHost::Listen(options.port, peers);
    if (!host) {
        return nullptr;
    }
    // Logged before the return, which moves both options and host away.
    LogInfo("roomserver: listening on UDP port {} ({} players per room, at most {} rooms, game version '{}')",
            host->port(), options.maxPlayers, options.maxRooms, options.gameVersion);
    return std::unique_ptr<RoomServer>(new RoomServer(std::move(options), std::move(host)));
}

std::uint16_t RoomServer::port() const {
    return host_->port();
}

double RoomServer::Now() const {
    return options_.clock ? options_.clock() : SteadySeconds();
}

// Counts seated players; peers that are connected but have not joined are left out.
std::size_t RoomServer::PlayerCount() const {
    std::size_t count = 0;
    for (const auto& [id, room] : rooms_) {
        count += room.members.size();
    }
    return count;
}

int RoomServer::Service(std::uint32_t timeoutMs, int maxEvents) {
    int handled = 0;
    // Only the first pass waits. Later passes use 0 and drain what is queued, up to maxEvents.
    for (std::uint32_t wait = timeoutMs; handled < maxEvents; wait = 0) {
        std::optional<NetEvent> event = host_->Service(wait);
        if (!event) {
            break;
        }
        ++handled;
        switch (event->kind) {
            case NetEvent::Kind::Connected: {
                Peer& peer = peers_[event->peer];
                peer.lastHeard = Now();
                // Both buckets start full, so a new peer may send one second's worth at once.
                peer.stateBucket = {options_.stateRate, peer.lastHeard};
                peer.reliableBucket = {options_.reliableRate, peer.lastHeard};
                break;
            }
            case NetEvent::Kind::Received:
                OnReceived(event->peer, event->channel, event->data);
                break;
            case NetEvent::Kind::Disconnected:
                // The entry may already be gone, since Strike and DropIdlePeers erase it when they
                // disconnect a peer.
                if (auto it = peers_.find(event->peer); it != peers_.end()) {
                    RemoveFromRoom(event->peer, it->second);
                    peers_.erase(it);
                }
                break;
        }
    }
    // Runs after the events, so a peer whose message was just handled counts as heard.
    DropIdlePeers();
    const double now = Now();
    if (now - lastCountersLog_ >= kCountersLogPeriod) {
        // The period restarts even when there is nothing worth logging.
        lastCountersLog_ = now;
        if (counters_.malformed + counters_.spoofed + counters_.rateLimited + counters_.notInRoom > 0) {
            LogCounters();
        }
    }
    return handled;
}

void RoomServer::OnReceived(std::uint32_t peerId, NetChannel channel, const std::vector<std::uint8_t>& data) {
    auto it = peers_.find(peerId);
    if (it == peers_.end()) {
        return;
    }
    Peer& peer = it->second;
    ++counters_.received;
    // Set before decoding, so malformed messages also count as a sign of life. The same reading
    // serves as the bucket's time below.
    peer.lastHeard = Now();
    NetDecodeResult decoded = DecodeNetMessage(data);
    if (!decoded.message) {
        // Strike may erase the peer, which leaves the reference dangling, so each call to it here
        // is followed by a return.
        Strike(peerId, peer, NetDecodeErrorName(decoded.error));
        return;
    }
    const NetMessage& message = *decoded.message;
    const NetMessageType type = TypeOf(message);
    if (ChannelOf(type) != channel) {
        Strike(peerId, peer, "message on the wrong channel");
        return;
    }
    TokenBucket& bucket = type == NetMessageType::CarState ? peer.stateBucket : peer.reliableBucket;
    const double rate = type == NetMessageType::CarState ? options_.stateRate : options_.reliableRate;
    // Going over the rate drops the message without a strike, so sending too fast does not by
    // itself disconnect a peer.
    if (!bucket.Take(peer.lastHeard, rate)) {
        ++counters_.rateLimited;
        return;
    }
    switch (type) {
        case NetMessageType::Join:
            OnJoin(peerId, peer, std::get<NetJoin>(message));
            return;
        case NetMessageType::Leave:
            RemoveFromRoom(peerId, peer);
            // The peer's entry stays until the Disconnected event arrives; its room is already
            // cleared by then.
            host_->Disconnect(peerId);
            return;
        case NetMessageType::CarState:
        case NetMessageType::RemoteCall: {
            if (peer.room == 0) {
                ++counters_.notInRoom;
                return;
            }
            const std::uint16_t claimed = type == NetMessageType::CarState
                                              ? std::get<NetCarState>(message).actor
                                              : std::get<NetRemoteCallMessage>(message).actor;
            // Receivers tell cars apart by this id alone, so a peer may speak only for its own. A
            // mismatch counts both as spoofed and, through Strike, as malformed.
            if (claimed != peer.actor) {
                ++counters_.spoofed;
                Strike(peerId, peer, "claimed another actor");
                return;
            }
            Relay(peerId, peer, channel, message);
            return;
        }
        // The four message types that only a server sends land here.
        default:
            Strike(peerId, peer, "a server's message sent by a client");
            return;
    }
}

void RoomServer::OnJoin(std::uint32_t peerId, Peer& peer, const NetJoin& join) {
    // A refusal leaves the peer connected and without a strike, so it may ask again with other
    // values.
    const auto refuse = [&](NetRefusal reason, std::string_view why) {
        ++counters_.refusedJoins;
        LogInfo("roomserver: join of peer {} refused: {}", peerId, why);
        SendTo(peerId, NetChannel::Reliable, NetJoinRefused{reason});
    };
    if (peer.room != 0) {
        refuse(NetRefusal::AlreadyInRoom, "already in a room");
        return;
    }
    if (join.gameVersion != options_.gameVersion) {
        refuse(NetRefusal::WrongGameVersion, "game version '" + join.gameVersion + "'");
        return;
    }
    // Without a carNameCheck, any name that is not empty is accepted.
    if (join.carName.empty() || (options_.carNameCheck && !options_.carNameCheck(join.carName))) {
        refuse(NetRefusal::UnknownCar, "car '" + join.carName + "' is not in the catalogue");
        return;
    }
    if (join.maxPlayers < 2) {
        refuse(NetRefusal::BadRoomSize, "room size below 2");
        return;
    }
    // Too large a request is lowered instead of refused: asking for 16 on a server limited to 8
    // means a room of 8.
    const std::size_t size = std::min<std::size_t>(join.maxPlayers, options_.maxPlayers);
    Room* room = FindOpenRoom(size);
    if (room == nullptr) {
        // The room limit matters only when no open room of this size exists.
        if (rooms_.size() >= options_.maxRooms) {
            refuse(NetRefusal::ServerFull, "every room is full");
            return;
        }
        const std::uint32_t id = nextRoom_++;
        room = &rooms_[id];
        room->id = id;
        room->maxPlayers = size;
    }
    peer.room = room->id;
    // Numbers count up within the room, so one given up by a leaving player is not handed to the
    // next.
    peer.actor = room->nextActor++;
    peer.carName = join.carName;
    // Only a new room is empty here, as RemoveFromRoom erases a room with its last member, so its
    // first player becomes master.
    if (room->members.empty()) {
        room->master = peer.actor;
    }
    NetJoinAccepted accepted{peer.actor, room->id, room->master, {}};
    // Runs before the newcomer is added, so it neither finds itself among the others nor hears of
    // its own arrival. If actor 3 joins actors 1 and 2, it is sent both of them, and each of the
    // two is told about 3.
    for (const std::uint32_t member : room->members) {
        const Peer& other = peers_.at(member);
        accepted.others.push_back({other.actor, other.carName});
        SendTo(member, NetChannel::Reliable, NetPlayerJoined{{peer.actor, peer.carName}});
    }
    room->members.push_back(peerId);
    SendTo(peerId, NetChannel::Reliable, accepted);
    LogInfo("roomserver: peer {} joined room {} as actor {} with '{}' ({}/{} players)", peerId, room->id,
            peer.actor, peer.carName, room->members.size(), room->maxPlayers);
}

RoomServer::Room* RoomServer::FindOpenRoom(std::size_t maxPlayers) {
    for (auto& [id, room] : rooms_) {
        // The size must match exactly: a request for 4 does not fill a free place in a room of 8.
        if (room.maxPlayers == maxPlayers && room.members.size() < room.maxPlayers) {
            return &room;
        }
    }
    return nullptr;
}

void RoomServer::Relay(std::uint32_t peerId, const Peer& peer, NetChannel channel, const NetMessage& message) {
    const Room& room = rooms_.at(peer.room);
    // Encoded once, and the same bytes go to every receiver.
    const std::vector<std::uint8_t> bytes = EncodeNetMessage(message);
    for (const std::uint32_t member : room.members) {
        if (member != peerId && host_->Send(member, channel, bytes)) {
            // Counted per receiver, so one state in a room of 4 adds up to 3.
            ++counters_.relayed;
        }
    }
}

// May erase the peer, after which the caller must not touch its reference. With a limit of 3, the
// third bad message disconnects.
void RoomServer::Strike(std::uint32_t peerId, Peer& peer, std::string_view why) {
    ++counters_.malformed;
    ++peer.strikes;
    LogDebug("roomserver: dropped a message of peer {}: {}", peerId, why);
    if (peer.strikes >= options_.malformedLimit) {
        ++counters_.malformedDisconnects;
        LogWarn("roomserver: peer {} disconnected after {} bad messages (last: {})", peerId, peer.strikes, why);
        // The order matters: leaving the room still uses the peer's entry, so the erase comes
        // last.
        RemoveFromRoom(peerId, peer);
        host_->Disconnect(peerId);
        peers_.erase(peerId);
    }
}

void RoomServer::RemoveFromRoom(std::uint32_t peerId, Peer& peer) {
    auto it = rooms_.find(peer.room);
    // Cleared first, so a second call for the same peer finds no room and does nothing. The actor
    // id is kept because the messages below need it.
    peer.room = 0;
    if (it == rooms_.end()) {
        return;
    }
    Room& room = it->second;
    std::erase(room.members, peerId);
    if (room.members.empty()) {
        // Logged before the erase, which ends the life of the room reference.
        LogInfo("roomserver: room {} closed", room.id);
        rooms_.erase(it);
        return;
    }
    if (room.master == peer.actor) {
        // Members are kept in joining order, so the longest-standing one takes over. When master 1
        // leaves actors 1, 2 and 3, actor 2 becomes master; if 3 leaves next, 2 stays.
        room.master = peers_.at(room.members.front()).actor;
    }
    // Sent after the handover, so the message already names the new master.
    for (const std::uint32_t member : room.members) {
        SendTo(member, NetChannel::Reliable, NetPlayerLeft{peer.actor, room.master});
    }
    LogInfo("roomserver: actor {} left room {} (master now actor {})", peer.actor, room.id, room.master);
}

void RoomServer::DropIdlePeers() {
    const double now = Now();
    // Ids are collected first because erasing from peers_ inside the loop over it would invalidate
    // the iteration.
    std::vector<std::uint32_t> idle;
    for (const auto& [id, peer] : peers_) {
        if (now - peer.lastHeard > options_.idleTimeoutSeconds) {
            idle.push_back(id);
        }
    }
    for (const std::uint32_t id : idle) {
        ++counters_.idleDisconnects;
        LogInfo("roomserver: peer {} idle for over {:.0f} s, disconnected", id, options_.idleTimeoutSeconds);
        RemoveFromRoom(id, peers_.at(id));
        host_->Disconnect(id);
        peers_.erase(id);
    }
}

void RoomServer::SendTo(std::uint32_t peerId, NetChannel channel, const NetMessage& message) {
    // The result of the send is ignored; a peer that is gone is cleaned up by its Disconnected
    // event or the idle check.
    host_->Send(peerId, channel, EncodeNetMessage(message));
}

void RoomServer::LogCounters() const {
    // Spoofed messages are also part of the malformed figure, so the two must not be added up.
    LogInfo("roomserver: {} rooms, {} players; received {}, relayed {}; dropped: malformed {}, spoofed {}, "
            "rate-limited {}, outside a room {}; refused joins {}; disconnected: malformed {}, idle {}",
            rooms_.size(), PlayerCount(), counters_.received, counters_.relayed, counters_.malformed,
            counters_.spoofed, counters_.rateLimited, counters_.notInRoom, counters_.refusedJoins,
            counters_.malformedDisconnects, counters_.idleDisconnects);
}

}  // namespace engine
