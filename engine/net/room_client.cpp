/*
 * Runs one player's connection to a room server as a state machine going from Connecting through
 * Joining to InRoom and finally Closed. Progress happens in Service, which the owner must keep
 * calling: it sends the join once connected, passes decoded messages to OnMessage and checks the
 * join deadline. Fail ends an attempt that never reached a room, Close ends a stay in one, and
 * each adds one last event. Closed is final, so another try needs a new client.
 */
#include "engine/net/room_client.hpp"

#include <chrono>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// Steady time does not jump when the system clock is set. Its starting point is arbitrary, so only
// differences between readings mean anything.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RoomClient::RoomClient(std::unique_ptr<NetHost> host, NetJoin join, Options options)
    : host_(std::move(host)), join_(std::move(join)), options_(std::move(options)) {
    // One deadline covers both connecting and the answer to the join. Now() reads options_, which
    // is already initialised at this point.
    deadline_ = Now() + options_.joinTimeoutSeconds;
    // The connecting host's only peer is the server, always id 1.
    server_ = 1;
}

RoomClient::~RoomClient() {
    // A client that already closed says nothing more. Otherwise the server is told right away, and
    // the flush is done here because no Service call follows.
    if (host_ && state_ != State::Closed) {
        host_->Send(server_, NetChannel::Reliable, EncodeNetMessage(NetLeave{}));
        host_->Disconnect(server_);
        host_->Flush();
    }
}

std::unique_ptr<RoomClient> RoomClient::Connect(const std::string& hostName, std::uint16_t port, NetJoin join,
                                                Options options) {
    std::unique_ptr<NetHost> host = NetHost::Connect(hostName, port);
    // The constructor is private, which std::make_unique could not call. The host may be null
    // here; Service deals with that.
    return std::unique_ptr<RoomClient>(new RoomClient(std::move(host), std::move(join), std::move(options)));
}

std::unique_ptr<RoomClient> RoomClient::Connect(const std::string& hostName, std::uint16_t port, NetJoin join) {
    return Connect(hostName, port, std::move(join), Options{});
}

double RoomClient::Now() const {
    return options_.clock ? options_.clock() : SteadySeconds();
}

std::vector<RoomClientEvent> RoomClient::Service(std::uint32_t timeoutMs, int maxEvents) {
    std::vector<RoomClientEvent> out;
    if (state_ == State::Closed) {
        return out;
    }
    // A missing host is reported here instead of in Connect, so callers learn of it through the
    // same JoinFailed event as other failures.
    if (!host_) {
        Fail("the server's name does not resolve", out);
        return out;
    }
    for (int handled = 0; handled < maxEvents && state_ != State::Closed; ++handled) {
        // Only the first call may wait; the later ones take what is already there, so the total
        // wait stays near timeoutMs.
        std::optional<NetEvent> event = host_->Service(handled == 0 ? timeoutMs : 0);
        if (!event) {
            break;
        }
        switch (event->kind) {
            case NetEvent::Kind::Connected:
                state_ = State::Joining;
                host_->Send(server_, NetChannel::Reliable, EncodeNetMessage(join_));
                break;
            case NetEvent::Kind::Received: {
                NetDecodeResult decoded = DecodeNetMessage(event->data);
                if (!decoded.message) {
                    // A message that does not decode is counted and skipped, and the connection
                    // goes on.
                    ++malformed_;
                    LogDebug("room client: dropped a server message: {}", NetDecodeErrorName(decoded.error));
                    break;
                }
                OnMessage(*decoded.message, out);
                break;
            }
            case NetEvent::Kind::Disconnected:
                // The same network event means Left once in a room and JoinFailed before that.
                if (state_ == State::InRoom) {
                    Close(out);
                } else {
                    Fail("the server could not be reached or closed the connection", out);
                }
                break;
        }
    }
    // Checked after the events, so an answer handled in this call still counts even if the
    // deadline has just passed. Started at 100 s with the default 5 s, the join fails at the first
    // check later than 105 s.
    if ((state_ == State::Connecting || state_ == State::Joining) && Now() > deadline_) {
        Fail("no answer to the join in time", out);
    }
    return out;
}

// The state decides which messages count: join answers while Joining, the rest only InRoom. Others
// are dropped without an event.
void RoomClient::OnMessage(const NetMessage& message, std::vector<RoomClientEvent>& out) {
    RoomClientEvent event;
    if (const auto* accepted = std::get_if<NetJoinAccepted>(&message)) {
        // A repeated acceptance must not replace the ids of the room already joined.
        if (state_ != State::Joining) {
            return;
        }
        state_ = State::InRoom;
        actor_ = accepted->actor;
        master_ = accepted->master;
        room_ = accepted->room;
        event.kind = RoomClientEvent::Kind::Joined;
        event.joined = *accepted;
    } else if (const auto* refused = std::get_if<NetJoinRefused>(&message)) {
        if (state_ == State::Joining) {
            Fail("the server refused the join (reason " + std::to_string(static_cast<int>(refused->reason)) + ")",
                 out);
        }
        return;
    } else if (state_ != State::InRoom) {
        return;
    } else if (const auto* joined = std::get_if<NetPlayerJoined>(&message)) {
        event.kind = RoomClientEvent::Kind::PlayerJoined;
        event.player = joined->player;
    } else if (const auto* left = std::get_if<NetPlayerLeft>(&message)) {
        // Updated before the event is returned, so master() agrees with it when the caller handles
        // it.
        master_ = left->master;
        event.kind = RoomClientEvent::Kind::PlayerLeft;
        event.left = *left;
    } else if (const auto* state = std::get_if<NetCarState>(&message)) {
        ++statesReceived_;
        event.kind = RoomClientEvent::Kind::CarState;
        event.state = *state;
    } else if (const auto* call = std::get_if<NetRemoteCallMessage>(&message)) {
        event.kind = RoomClientEvent::Kind::RemoteCall;
        event.call = *call;
    } else {
        // Join and Leave are a client's messages and have no meaning coming from the server.
        return;
    }
    out.push_back(std::move(event));
}

// Runs only before a room is reached, so the actor, master and room ids are still 0 and need no
// reset.
void RoomClient::Fail(std::string detail, std::vector<RoomClientEvent>& out) {
    LogWarn("room client: joining a room failed: {}", detail);
    if (host_) {
        host_->DropPeer(server_);
    }
    state_ = State::Closed;
    RoomClientEvent event;
    event.kind = RoomClientEvent::Kind::JoinFailed;
    event.detail = std::move(detail);
    out.push_back(std::move(event));
}

// Clears the ids so that the getters read 0 outside a room; the traffic counters keep their
// totals.
void RoomClient::Close(std::vector<RoomClientEvent>& out) {
    state_ = State::Closed;
    actor_ = 0;
    master_ = 0;
    room_ = 0;
    RoomClientEvent event;
    event.kind = RoomClientEvent::Kind::Left;
    out.push_back(std::move(event));
}

bool RoomClient::SendCarState(NetCarState state) {
    if (state_ != State::InRoom) {
        return false;
    }
    // The server strikes a sender whose actor is not its own, so whatever the caller filled in is
    // replaced.
    state.actor = actor_;
    if (!host_->Send(server_, NetChannel::Unreliable, EncodeNetMessage(state))) {
        return false;
    }
    // Counts only states that the host accepted for sending.
    ++statesSent_;
    return true;
}

bool RoomClient::SendRemoteCall(NetRemoteCall call, bool argument) {
    if (state_ != State::InRoom) {
        return false;
    }
    // Must go on the reliable channel, as the server rejects a remote call arriving on the other
    // one.
    return host_->Send(server_, NetChannel::Reliable, EncodeNetMessage(NetRemoteCallMessage{actor_, call, argument}));
}

bool RoomClient::SendRaw(NetChannel channel, const std::vector<std::uint8_t>& bytes) {
    // The bytes go out without a header or check being added, and being in a room is not required.
    return host_ && state_ != State::Closed && host_->Send(server_, channel, bytes);
}

void RoomClient::Leave() {
    if (!host_ || state_ == State::Closed) {
        return;
    }
    host_->Send(server_, NetChannel::Reliable, EncodeNetMessage(NetLeave{}));
    host_->Disconnect(server_);
    host_->Flush();
    // In a room the state stays InRoom until Service sees the disconnect and reports Left through
    // Close.
    if (state_ != State::InRoom) {
        state_ = State::Closed;
    }
}

}  // namespace engine
