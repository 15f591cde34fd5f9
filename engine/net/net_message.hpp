#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The room protocol. Every message is a fixed 4-byte header followed by its payload, all
// little-endian:
//   byte 0     message type (NetMessageType)
//   byte 1     protocol version (kNetProtocolVersion)
//   bytes 2-3  payload length in bytes (uint16), at most kNetMaxPayload
// Strings are one length byte and that many printable ASCII bytes; floats are IEEE-754 binary32
// and must be finite. A decoder reads nothing of a payload before the header matched.

/// Version of the message layout; a peer speaking another one is refused.
inline constexpr std::uint8_t kNetProtocolVersion = 1;
/// Header bytes before every payload.
inline constexpr std::size_t kNetHeaderSize = 4;
/// Largest payload accepted, bytes.
inline constexpr std::size_t kNetMaxPayload = 512;
/// Longest string field (game version, car name), bytes.
inline constexpr std::size_t kNetMaxString = 48;
/// Most players a room may hold (a join asks for 2..this).
inline constexpr std::uint8_t kNetMaxRoomPlayers = 16;

/// The kinds of message; the channel each travels on is fixed by its kind.
enum class NetMessageType : std::uint8_t {
    Join = 1,          ///< client -> server, reliable
    JoinAccepted = 2,  ///< server -> client, reliable
    JoinRefused = 3,   ///< server -> client, reliable
    PlayerJoined = 4,  ///< server -> room, reliable
    PlayerLeft = 5,    ///< server -> room, reliable (with the master after it)
    Leave = 6,         ///< client -> server, reliable
    CarState = 7,      ///< both ways, unreliable sequenced
    RemoteCall = 8,    ///< both ways, reliable
};

/// Why a join was refused.
enum class NetRefusal : std::uint8_t {
    WrongGameVersion = 1,
    UnknownCar = 2,
    ServerFull = 3,
    AlreadyInRoom = 4,
    BadRoomSize = 5,
};

/// The remote calls a car makes on its copies.
enum class NetRemoteCall : std::uint8_t {
    TogglePoliceSiren = 1,
    Paused = 2,
};

/// Ask to join a random open room (or a new one of `maxPlayers`) with a car.
struct NetJoin {
    std::string gameVersion;
    std::string carName;
    std::uint8_t maxPlayers = 4;
};

/// One player of a room: the server's actor id and the car chosen at join.
struct NetRoomPlayer {
    std::uint16_t actor = 0;
    std::string carName;
};

/// The join worked: the own actor id, the room, its master client and the players already in it.
struct NetJoinAccepted {
    std::uint16_t actor = 0;
    std::uint32_t room = 0;
    std::uint16_t master = 0;
    std::vector<NetRoomPlayer> others;
};

/// The join failed.
struct NetJoinRefused {
    NetRefusal reason = NetRefusal::ServerFull;
};

/// Another player entered the room.
struct NetPlayerJoined {
    NetRoomPlayer player;
};

/// A player left the room; `master` is the master client after it (unchanged or handed over).
struct NetPlayerLeft {
    std::uint16_t actor = 0;
    std::uint16_t master = 0;
};

/// The client leaves its room (and the server).
struct NetLeave {};

/// One send tick of a car: pose (m, unit quaternion x y z w), velocity (m/s) and the driver's
/// four inputs. `actor` is the car's owner; the server overwrites nothing and refuses a
/// client's message whose actor is not its own.
struct NetCarState {
    std::uint16_t actor = 0;
    std::array<float, 3> position{};
    std::array<float, 4> rotation{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 3> velocity{};
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
};

/// A remote call of the car of `actor` with its one bool argument.
struct NetRemoteCallMessage {
    std::uint16_t actor = 0;
    NetRemoteCall call = NetRemoteCall::TogglePoliceSiren;
    bool argument = false;
};

/// Any message of the protocol.
using NetMessage = std::variant<NetJoin, NetJoinAccepted, NetJoinRefused, NetPlayerJoined, NetPlayerLeft,
                                NetLeave, NetCarState, NetRemoteCallMessage>;

/// Why bytes were not a message.
enum class NetDecodeError {
    None,
    TooShort,        ///< fewer bytes than the header
    UnknownType,     ///< header type not a NetMessageType
    WrongVersion,    ///< header protocol version not kNetProtocolVersion
    BadLength,       ///< header length above kNetMaxPayload or not the bytes that follow
    BadPayload,      ///< payload too short, too long for its type, or a field out of range
};

/// The outcome of decoding: the message, or the error (message empty).
struct NetDecodeResult {
    std::optional<NetMessage> message;
    NetDecodeError error = NetDecodeError::None;
};

/// The bytes of `message`: header and payload.
std::vector<std::uint8_t> EncodeNetMessage(const NetMessage& message);
/// Reads one whole message from `bytes`, checking type, version and length before the payload.
NetDecodeResult DecodeNetMessage(std::span<const std::uint8_t> bytes);
/// The type of a message.
NetMessageType TypeOf(const NetMessage& message);
/// A short English name of a decode error, for logs.
std::string_view NetDecodeErrorName(NetDecodeError error);

}  // namespace engine
