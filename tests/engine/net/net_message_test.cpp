/*
 * Pins down the wire format of the network messages and what the decoder refuses. Messages start
 * with a four-byte header of type, protocol version and a little-endian payload length, followed
 * by the payload. The tests encode known messages, check bytes at fixed offsets or decode them
 * again, and then damage valid encodings to see which NetDecodeError results. Those damaging edits
 * depend on the exact byte layout, so a change to the format means revisiting their offsets.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/net_message.hpp"

namespace engine {
namespace {

// The values are exact in binary floating point, so they survive the trip unchanged. Rotation is
// left at its default, which the test below expects to have 1 as its fourth component.
std::vector<std::uint8_t> CarStateBytes() {
    NetCarState state;
    state.actor = 3;
    state.position = {1.0f, 2.0f, -3.5f};
    state.velocity = {10.0f, 0.0f, 0.25f};
    state.throttle = 0.75f;
    state.steer = -0.5f;
    return EncodeNetMessage(state);
}

TEST(NetMessage, CarStateIsHeaderPlusActorAndFourteenFloats) {
    const std::vector<std::uint8_t> bytes = CarStateBytes();
    ASSERT_EQ(bytes.size(), kNetHeaderSize + 2 + 14 * 4);
    EXPECT_EQ(bytes[0], static_cast<std::uint8_t>(NetMessageType::CarState));
    EXPECT_EQ(bytes[1], kNetProtocolVersion);
    // The payload is 2 bytes of actor and 56 of floats. The length does not include the header.
    EXPECT_EQ(bytes[2] | (bytes[3] << 8), 58);
    // Little-endian actor, then position x = 1.0f = 0x3F800000.
    EXPECT_EQ(bytes[4], 3);
    EXPECT_EQ(bytes[5], 0);
    // Position x takes bytes 6 to 9, stored as 00 00 80 3F, so its highest byte comes last.
    EXPECT_EQ(bytes[9], 0x3F);
    const NetDecodeResult decoded = DecodeNetMessage(bytes);
    ASSERT_TRUE(decoded.message.has_value());
    const auto& state = std::get<NetCarState>(*decoded.message);
    EXPECT_EQ(state.actor, 3);
    EXPECT_FLOAT_EQ(state.position[2], -3.5f);
    EXPECT_FLOAT_EQ(state.rotation[3], 1.0f);
    EXPECT_FLOAT_EQ(state.steer, -0.5f);
}

// Compares encodings instead of messages, so the message types need no equality operator: a value
// the decoder lost or changed would show up in the second encoding. Car states are covered by the
// test above.
TEST(NetMessage, EveryKindRoundTrips) {
    const std::vector<NetMessage> messages{
        NetJoin{"1.0", "Police_01", 4},
        NetJoinAccepted{2, 7, 1, {{1, "Sedan"}, {3, "Police_01"}}},
        NetJoinRefused{NetRefusal::UnknownCar},
        NetPlayerJoined{{4, "Van"}},
        NetPlayerLeft{1, 2},
        NetLeave{},
        NetRemoteCallMessage{2, NetRemoteCall::Paused, true},
    };
    for (const NetMessage& message : messages) {
        const std::vector<std::uint8_t> bytes = EncodeNetMessage(message);
        const NetDecodeResult decoded = DecodeNetMessage(bytes);
        ASSERT_TRUE(decoded.message.has_value()) << static_cast<int>(TypeOf(message));
        EXPECT_EQ(EncodeNetMessage(*decoded.message), bytes);
    }
}

// Takes the bytes by value, so the caller's message stays intact for the next case. The offset
// must lie inside the message.
std::vector<std::uint8_t> With(std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// Builds only a header and claims the given payload length without adding a payload. A length of
// 600 (0x0258) is written as 0x58, 0x02.
std::vector<std::uint8_t> Header(std::uint8_t type, std::uint16_t length) {
    return {type, kNetProtocolVersion, static_cast<std::uint8_t>(length & 0xFF), static_cast<std::uint8_t>(length >> 8)};
}

TEST(NetMessage, DecoderRefusesBadBytes) {
    const std::vector<std::uint8_t> state = CarStateBytes();
    // Strings carry a one-byte length in front. The version takes bytes 4 to 7, so byte 8 is the
    // length of the car name and byte 9 its first letter, which two cases below overwrite.
    const std::vector<std::uint8_t> join = EncodeNetMessage(NetJoin{"1.0", "Sedan", 4});
    // The sender takes bytes 4 and 5, the call byte 6 and its argument byte 7.
    const std::vector<std::uint8_t> call = EncodeNetMessage(NetRemoteCallMessage{1, NetRemoteCall::Paused, true});
    std::vector<std::uint8_t> oversized = Header(static_cast<std::uint8_t>(NetMessageType::CarState), 600);
    // The bytes really match the claimed 600, so the refusal comes from the size itself and not
    // from a mismatch.
    oversized.resize(kNetHeaderSize + 600);
    std::vector<std::uint8_t> trailing = state;
    trailing.push_back(0);
    // Raises the length from 58 to 59 to match the extra byte. Otherwise the result would be
    // BadLength and the payload would not be what is tested.
    trailing[2] = 59;
    std::vector<std::uint8_t> nanState = state;
    // Overwrites position x with 00 00 C0 7F, which is 0x7FC00000 in little-endian order, a quiet
    // NaN.
    nanState[6] = 0x00;
    nanState[7] = 0x00;
    nanState[8] = 0xC0;
    nanState[9] = 0x7F;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        NetDecodeError error;
    };
    // Each entry breaks one thing in an otherwise consistent message, so the expected error points
    // to a single check. The length cases sit one above and one below the true 58.
    const std::vector<Case> cases{
        {"empty", {}, NetDecodeError::TooShort},
        {"three bytes", {7, 1, 0}, NetDecodeError::TooShort},
        {"type 0", With(state, 0, 0), NetDecodeError::UnknownType},
        {"type 9", With(state, 0, 9), NetDecodeError::UnknownType},
        {"version 0", With(state, 1, 0), NetDecodeError::WrongVersion},
        {"version 2", With(state, 1, 2), NetDecodeError::WrongVersion},
        {"length longer than the bytes", With(state, 2, 59), NetDecodeError::BadLength},
        {"length shorter than the bytes", With(state, 2, 57), NetDecodeError::BadLength},
        {"truncated", Cut(state, 20), NetDecodeError::BadLength},
        {"oversized", oversized, NetDecodeError::BadLength},
        {"car state with a trailing byte", trailing, NetDecodeError::BadPayload},
        {"car state with a NaN", nanState, NetDecodeError::BadPayload},
        {"car state of no payload", Header(7, 0), NetDecodeError::BadPayload},
        {"join whose name runs past the end", With(join, 8, 40), NetDecodeError::BadPayload},
        {"join with a control byte in the name", With(join, 9, 0x07), NetDecodeError::BadPayload},
        {"remote call 0", With(call, 6, 0), NetDecodeError::BadPayload},
        {"remote call argument 2", With(call, 7, 2), NetDecodeError::BadPayload},
        {"leave with a payload", {6, kNetProtocolVersion, 1, 0, 0}, NetDecodeError::BadPayload},
    };
    for (const Case& c : cases) {
        const NetDecodeResult decoded = DecodeNetMessage(c.bytes);
        EXPECT_FALSE(decoded.message.has_value()) << c.what;
        EXPECT_EQ(decoded.error, c.error) << c.what << ": " << NetDecodeErrorName(decoded.error);
    }
}

}  // namespace
}  // namespace engine
