/*
 * Runs one player's side of a multiplayer room: connecting, sending the local car's state and
 * keeping car copies for the other players. Connect makes the client, first starting a room server
 * inside the game when no host is set. From then on Update drives the work: it services that
 * server, passes the client's events to Handle and sends the local state when a tick is due.
 * Handle creates, feeds and removes the copies in remoteCars_, keyed by actor, and tells listeners
 * about joining and leaving. Figures of removed copies go into running totals, so figures() still
 * covers them.
 */
#include "game/online/photon_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/net/room_client.hpp"
#include "engine/net/room_server.hpp"
#include "game/core/app_const.hpp"
#include "game/online/car_photon_view_controller.hpp"
#include "game/online/in_room_time.hpp"
#include "game/settings/game_settings.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/car_prefabs.hpp"

namespace game {
namespace {

// Network events handled per frame at most, so a flood cannot stall a frame.
constexpr int kEventsPerFrame = 256;
// Where a copy waits, hidden, until its owner's first state places it (metres).
constexpr engine::Vector3 kCopyWaitPosition{0.0f, -500.0f, 0.0f};

}  // namespace

PhotonManager::PhotonManager() = default;

PhotonManager::~PhotonManager() = default;

void PhotonManager::Connect() {
    if (client_) {
        return;
    }
    RoomServerAddress target = server;
    // Worked on as a copy, so the host and port filled in below do not alter the configured
    // server.
    if (target.host.empty()) {
        engine::RoomServerOptions options;
        options.port = target.port;
        options.maxPlayers = maxPlayers;
        options.gameVersion = AppConst::GetPhotonGameVersionSettings();
        options.carNameCheck = [](std::string_view name) { return GameSettings::GetCarSetting(name) != nullptr; };
        embedded_ = engine::RoomServer::Start(options);
        // A failed start on a fixed port, for example one already in use, is tried once more with
        // port 0, which lets the system pick a free port; if 0 was asked for already, there is no
        // second try.
        if (!embedded_ && target.port != 0) {
            options.port = 0;
            embedded_ = engine::RoomServer::Start(options);
        }
        if (!embedded_) {
            engine::LogError("multiplayer: no room server could be started inside the game");
            onLocalJoinedRoom.Invoke(false);
            return;
        }
        target.host = "127.0.0.1";
        // Read back from the server, since after port 0 the real number is known only once it has
        // started.
        target.port = embedded_->port();
        engine::LogInfo("multiplayer: room server inside the game on UDP port {}; another game joins with "
                        "--server HOST:{}",
                        target.port, target.port);
    }
    engine::LogInfo("multiplayer: connecting to {}:{} with the car '{}'", target.host, target.port, localCarName);
    client_ = engine::RoomClient::Connect(
        target.host, target.port, engine::NetJoin{AppConst::GetPhotonGameVersionSettings(), localCarName, maxPlayers});
}

void PhotonManager::LeaveRoom() {
    if (client_) {
        // Only asks to leave: the copies are removed and onLocalLeftRoom is raised when the Left
        // event comes through Update.
        client_->Leave();
    }
}

void PhotonManager::SetLocalCar(CarPhotonViewController& car) {
    car.isMine = true;
    car.manager = this;
    localCar_ = &car;
}

bool PhotonManager::SendRemoteCall(engine::NetRemoteCall call, bool argument) {
    return client_ && client_->SendRemoteCall(call, argument);
}

bool PhotonManager::inRoom() const {
    return client_ && client_->inRoom();
}

std::uint16_t PhotonManager::actor() const {
    return client_ ? client_->actor() : 0;
}

std::uint16_t PhotonManager::master() const {
    return client_ ? client_->master() : 0;
}

std::uint16_t PhotonManager::embeddedPort() const {
    return embedded_ ? embedded_->port() : 0;
}

CarPhotonViewController* PhotonManager::RemoteCar(std::uint16_t actor) const {
    const auto it = remoteCars_.find(actor);
    // Null both for an unknown actor and for an entry whose reference no longer yields a car, so
    // callers test the result.
    return it == remoteCars_.end() ? nullptr : it->second.Get();
}

PhotonManager::Figures PhotonManager::figures() const {
    Figures f;
    f.playersSeen = playersSeen_;
    f.stateSent = client_ ? client_->statesSent() : 0;
    f.stateReceived = client_ ? client_->statesReceived() : 0;
    // Each copy's mean error is weighted by its steps: 100 steps at 0.2 m and 300 at 0.4 m give
    // (20 + 120) / 400 = 0.35 m, not the plain mean of 0.3 m.
    double sum = goneReplayErrorSum_;
    long long steps = goneReplaySteps_;
    f.remoteTravelM = goneTravel_;
    for (const auto& [actor, copy] : remoteCars_) {
        if (const CarPhotonViewController* view = copy.Get()) {
            f.remoteTravelM += view->replayTravelM();
            sum += view->MeanReplayError() * static_cast<double>(view->replaySteps());
            steps += view->replaySteps();
        }
    }
    f.replayErrorM = steps == 0 ? 0.0 : sum / static_cast<double>(steps);
    return f;
}

void PhotonManager::Update() {
    if (embedded_) {
        embedded_->Service(0, kEventsPerFrame);
    }
    if (!client_) {
        return;
    }
    for (const engine::RoomClientEvent& event : client_->Service(0, kEventsPerFrame)) {
        Handle(event);
    }
    SendStateTick();
}

void PhotonManager::SendStateTick() {
    CarPhotonViewController* own = localCar_.Get();
    // Update has already checked client_. A rate of 0 or less turns sending off and keeps the
    // division below from dividing by zero.
    if (own == nullptr || !client_->inRoom() || sendRateOnSerialize <= 0) {
        return;
    }
    // Unscaled time: a paused player keeps sending, so the room neither times it out nor
    // loses its pose.
    const float now = engine::Time::unscaledTime;
    if (now < nextStateTick_) {
        return;
    }
    // Counted from now and not from the missed due time, so a slow frame causes no burst: at rate
    // 10, a send at 5.25 s makes the next due at 5.35 s, however late the first was.
    nextStateTick_ = now + 1.0f / static_cast<float>(sendRateOnSerialize);
    client_->SendCarState(own->WriteState());
}

void PhotonManager::Handle(const engine::RoomClientEvent& event) {
    using Kind = engine::RoomClientEvent::Kind;
    switch (event.kind) {
        case Kind::Joined:
            engine::LogInfo("multiplayer: joined room {} as actor {} ({} other players, master actor {})",
                            event.joined.room, event.joined.actor, event.joined.others.size(), event.joined.master);
            master_ = event.joined.master;
            // Listeners run first, with master_ already set, then the room clock, and copies of
            // the players already present come last.
            onLocalJoinedRoom.Invoke(true);
            NotifyRoomTime(true);
            for (const engine::NetRoomPlayer& other : event.joined.others) {
                SpawnRemoteCar(other.actor, other.carName);
            }
            return;
        case Kind::JoinFailed:
            // Rooms could not be joined: the next try creates one with these options.
            roomOptions = RoomOptions{true, true, maxPlayers};
            engine::LogWarn("multiplayer: no room: {}", event.detail);
            onLocalJoinedRoom.Invoke(false);
            return;
        case Kind::PlayerJoined:
            SpawnRemoteCar(event.player.actor, event.player.carName);
            return;
        case Kind::PlayerLeft: {
            RemoveRemoteCar(event.left.actor);
            // The event carries the master after the departure; the clock is told only if that
            // differs from the one known here.
            if (event.left.master != master_) {
                master_ = event.left.master;
                engine::LogInfo("multiplayer: actor {} is the master client now", master_);
                NotifyRoomTime(false);
            }
            return;
        }
        case Kind::CarState:
            if (CarPhotonViewController* copy = RemoteCar(event.state.actor)) {
                // No state yet means the copy is still hidden by SpawnRemoteCar; it is shown just
                // before its first pose is read. States for actors without a copy are dropped.
                if (!copy->hasState()) {
                    copy->gameObject()->SetActive(true);
                }
                copy->ReadState(event.state, engine::Time::time);
            }
            return;
        case Kind::RemoteCall:
            OnRemoteCall(event.call);
            return;
        case Kind::Left:
            engine::LogInfo("multiplayer: left the room");
            for (auto it = remoteCars_.begin(); it != remoteCars_.end();) {
                const std::uint16_t gone = it->first;
                // Advanced before the removal, because RemoveRemoteCar erases this entry and would
                // leave the iterator invalid.
                ++it;
                RemoveRemoteCar(gone);
            }
            onLocalLeftRoom.Invoke(true);
            return;
    }
}

void PhotonManager::OnRemoteCall(const engine::NetRemoteCallMessage& call) {
    CarPhotonViewController* copy = RemoteCar(call.actor);
    if (copy == nullptr) {
        return;
    }
    const bool siren = call.call == engine::NetRemoteCall::TogglePoliceSiren;
    engine::LogInfo("multiplayer: actor {} {}", call.actor,
                    siren ? (call.argument ? "siren on" : "siren off") : (call.argument ? "paused" : "resumed"));
    if (siren) {
        copy->TogglePoliceSirenRPC(call.argument);
    } else {
        copy->PausedRPC(call.argument);
    }
}

void PhotonManager::SpawnRemoteCar(std::uint16_t actor, const std::string& carName) {
    // A repeated announcement keeps the existing copy and does not count the player twice.
    if (remoteCars_.contains(actor)) {
        return;
    }
    Car* carTemplate = CarPrefabs::GetCarPrefab(carName);
    if (carTemplate == nullptr) {
        engine::LogWarn("multiplayer: actor {} drives '{}', which this game does not know; shown as the selected car",
                        actor, carName);
        carTemplate = CarPrefabs::GetSelectedCarPrefab();
    }
    Car* copy = carTemplate != nullptr ? Car::InstantiateCar(carTemplate, Car::Mode::Remote, kCopyWaitPosition,
                                                             engine::Quaternion::identity)
                                       : nullptr;
    CarPhotonViewController* view = copy != nullptr ? copy->GetComponent<CarPhotonViewController>() : nullptr;
    if (view == nullptr) {
        engine::LogError("multiplayer: no networked car could be made for actor {} ('{}')", actor, carName);
        // Without the network view the car could not be fed states, so it is destroyed instead of
        // staying in the scene.
        if (copy != nullptr) {
            engine::Object::Destroy(copy->gameObject());
        }
        return;
    }
    copy->gameObject()->name = "Remote " + std::to_string(actor) + " " + carName;
    view->isMine = false;
    // Hidden until the owner's first state places it.
    copy->gameObject()->SetActive(false);
    remoteCars_[actor] = view;
    // Counts copies made, not players present: it does not go down when one leaves.
    ++playersSeen_;
    onRemoteCarCreated.Invoke(copy);
    engine::LogInfo("multiplayer: actor {} is in the room with '{}'", actor, carName);
}

void PhotonManager::RemoveRemoteCar(std::uint16_t actor) {
    const auto it = remoteCars_.find(actor);
    if (it == remoteCars_.end()) {
        return;
    }
    if (CarPhotonViewController* view = it->second.Get()) {
        // Folded into the totals before the car is destroyed, since they are read from its view;
        // the error is kept as a sum, mean times steps, so figures() can weight it.
        goneReplayErrorSum_ += view->MeanReplayError() * static_cast<double>(view->replaySteps());
        goneReplaySteps_ += view->replaySteps();
        goneTravel_ += view->replayTravelM();
        engine::Object::Destroy(view->gameObject());
    }
    remoteCars_.erase(it);
    engine::LogInfo("multiplayer: actor {} left; its car is removed", actor);
}

void PhotonManager::NotifyRoomTime(bool joined) {
    if (InRoomTime* roomTime = GetComponent<InRoomTime>()) {
        if (joined) {
            roomTime->OnJoinedRoom();
        } else {
            roomTime->OnMasterClientSwitched();
        }
    }
}

void PhotonManager::OnDestroy() {
    LeaveRoom();
    // The client goes before the embedded server, so the server it may be connected to outlives
    // it.
    client_.reset();
    embedded_.reset();
}

}  // namespace game
