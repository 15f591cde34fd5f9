#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/net/net_message.hpp"

namespace engine {
class RoomClient;
class RoomServer;
struct RoomClientEvent;
}  // namespace engine

namespace game {

class Car;
class CarPhotonViewController;

/// Where rooms are: an empty host starts a room server inside the game on `port` (0: any free
/// one); otherwise the dedicated server at host:port.
struct RoomServerAddress {
    /// The embedded server's first choice of UDP port.
    static constexpr std::uint16_t kEmbeddedPort = 7350;
    std::string host;
    std::uint16_t port = kEmbeddedPort;
};

/// The multiplayer room manager of the game scene: connects to a room server (or starts one
/// inside the game), joins a random open room or creates one with `roomOptions`, turns the
/// connection's outcome into `onLocalJoinedRoom` and `onLocalLeftRoom`, sends the local car's
/// state at each send tick and its remote calls, and creates, replays and removes the other
/// players' cars (in the `Remote` role, from the car each chose). The session destroys it
/// outside multiplayer.
class PhotonManager : public engine::Behaviour {
public:
    /// Multicast callback with one argument: success.
    using OnPhotonManagerEvent = engine::Event<bool>;

    /// Options of a room this client creates.
    struct RoomOptions {
        bool isOpen = true;
        bool isVisible = true;
        std::uint8_t maxPlayers = 4;
    };

    /// The server of this run; set by the launcher before the game scene starts.
    static inline RoomServerAddress server;

    /// Packets per second of the networking client; the connection is serviced every frame,
    /// which is at least as often.
    int sendRate = 10;
    /// Car state messages per second (the serialisation rate).
    int sendRateOnSerialize = 5;
    /// Room size.
    std::uint8_t maxPlayers = 4;
    /// Raised with true once in a room, with false when connecting or joining failed.
    OnPhotonManagerEvent onLocalJoinedRoom;
    /// Raised with true when the room was left (asked for or the connection was lost).
    OnPhotonManagerEvent onLocalLeftRoom;
    /// Raised with each other player's car once it was created here (the session marks it on
    /// the minimap).
    engine::Event<Car*> onRemoteCarCreated;
    /// Options of a room to create; built when a random room could not be joined.
    RoomOptions roomOptions;
    /// The catalogue name of the car the local player drives into the room.
    std::string localCarName;

    PhotonManager();
    ~PhotonManager() override;

    /// Starts connecting (returns at once); `onLocalJoinedRoom` follows within a few seconds.
    void Connect();
    /// Leaves the room; `onLocalLeftRoom` follows.
    void LeaveRoom();
    /// Makes `car` the local car whose state is sent (it only sends from now on).
    void SetLocalCar(CarPhotonViewController& car);
    /// Sends a remote call of the local car to the other players; false outside a room.
    bool SendRemoteCall(engine::NetRemoteCall call, bool argument);

    /// True while in a room.
    [[nodiscard]] bool inRoom() const;
    /// The own actor id (0 outside a room) and the room's master client.
    [[nodiscard]] std::uint16_t actor() const;
    [[nodiscard]] std::uint16_t master() const;
    /// The UDP port of the server inside the game (0 when none runs).
    [[nodiscard]] std::uint16_t embeddedPort() const;
    /// The copy of another player's car by actor id; nullptr when there is none.
    [[nodiscard]] CarPhotonViewController* RemoteCar(std::uint16_t actor) const;
    /// Number of other players' cars present now.
    [[nodiscard]] std::size_t remoteCarCount() const { return remoteCars_.size(); }

    /// Figures of the session: other players whose cars appeared, states sent and received,
    /// and the mean replay error of the copies (m).
    struct Figures {
        int playersSeen = 0;
        std::uint64_t stateSent = 0;
        std::uint64_t stateReceived = 0;
        double replayErrorM = 0.0;
        /// Path length the other players' copies moved here, metres.
        double remoteTravelM = 0.0;
    };
    [[nodiscard]] Figures figures() const;

    void Update() override;
    void OnDestroy() override;

private:
    void Handle(const engine::RoomClientEvent& event);
    void OnRemoteCall(const engine::NetRemoteCallMessage& call);
    void SpawnRemoteCar(std::uint16_t actor, const std::string& carName);
    void RemoveRemoteCar(std::uint16_t actor);
    void SendStateTick();
    void NotifyRoomTime(bool joined);

    std::unique_ptr<engine::RoomServer> embedded_;
    std::unique_ptr<engine::RoomClient> client_;
    engine::Ref<CarPhotonViewController> localCar_;
    std::map<std::uint16_t, engine::Ref<CarPhotonViewController>> remoteCars_;
    float nextStateTick_ = 0.0f;
    int playersSeen_ = 0;
    double goneReplayErrorSum_ = 0.0;
    long long goneReplaySteps_ = 0;
    double goneTravel_ = 0.0;
    std::uint16_t master_ = 0;
};

}  // namespace game
