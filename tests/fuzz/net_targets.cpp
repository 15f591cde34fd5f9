/*
 * Decodes arbitrary bytes as a network message and, where that succeeds, encodes the message again
 * and compares it with the input. Nearly all seeds come from the encoder itself, so mutations
 * start from well-formed messages.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/net_message.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace {

std::string AsSeed(const engine::NetMessage& message) {
    const std::vector<std::uint8_t> bytes = engine::EncodeNetMessage(message);
    return {bytes.begin(), bytes.end()};
}

std::vector<std::string> NetSeeds() {
    engine::NetCarState state;
    state.actor = 2;
    state.position = {1.0f, 0.5f, -20.0f};
    return {AsSeed(engine::NetJoin{"1.0", "Sedan", 4}),
            AsSeed(engine::NetJoinAccepted{2, 1, 1, {{1, "Police_01"}}}),
            AsSeed(engine::NetJoinRefused{engine::NetRefusal::ServerFull}),
            AsSeed(engine::NetPlayerJoined{{3, "Van"}}),
            AsSeed(engine::NetPlayerLeft{1, 2}),
            AsSeed(engine::NetLeave{}),
            AsSeed(state),
            AsSeed(engine::NetRemoteCallMessage{2, engine::NetRemoteCall::TogglePoliceSiren, true}),
            std::string("\x07\x01\xff\xff", 4)};
}

}  // namespace

SIRENLINE_FUZZ_TARGET_SEEDED(NetMessageDecode, NetSeeds) {
    const engine::NetDecodeResult decoded = engine::DecodeNetMessage({data, size});
    // A message and an error exclude each other: every input must give exactly one of the two.
    FUZZ_CHECK(decoded.message.has_value() == (decoded.error == engine::NetDecodeError::None));
    if (decoded.message) {
        // The decoder accepts only whole, canonical messages: encoding gives the bytes back.
        const std::vector<std::uint8_t> again = engine::EncodeNetMessage(*decoded.message);
        // The sizes are compared first because std::equal reads as many bytes from data as `again`
        // holds, which could run past the input.
        FUZZ_CHECK(again.size() == size && std::equal(again.begin(), again.end(), data));
    }
}
