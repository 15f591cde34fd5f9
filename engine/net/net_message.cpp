/*
 * Turns room messages into bytes and back. EncodeNetMessage writes the header with an empty
 * length, lets PayloadWriter append the fields of the held message, then fills the length in.
 * DecodeNetMessage checks the header first and then hands the rest to ReadPayload, which pulls
 * fields through a Reader whose failure flag stays set. Each message's fields must be written and
 * read in the same order and width, because nothing in the bytes names them.
 */
#include "engine/net/net_message.hpp"

#include <bit>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Writes little-endian fields whatever the host order.
class Writer {
public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    // Low byte first, so 0x1234 goes out as 34 12. U32 and F32 build on this and inherit the
    // order.
    void U16(std::uint16_t value) {
        U8(static_cast<std::uint8_t>(value & 0xFFu));
        U8(static_cast<std::uint8_t>(value >> 8));
    }
    void U32(std::uint32_t value) {
        U16(static_cast<std::uint16_t>(value & 0xFFFFu));
        U16(static_cast<std::uint16_t>(value >> 16));
    }
    void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
    // Longer text is cut to kNetMaxString bytes, which also keeps the size within its single
    // length byte. Characters go out unchecked, while the reader fails on anything but printable
    // ASCII.
    void Text(std::string_view text) {
        const std::size_t size = std::min(text.size(), kNetMaxString);
        U8(static_cast<std::uint8_t>(size));
        bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
    }
    // Gives a mutable reference so that EncodeNetMessage can patch the length and then move the
    // buffer out.
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads little-endian fields; any read past the end or out of range marks the reader failed
// and returns zero, so a decoder checks `ok()` once at the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint8_t U8() {
        // The position stays put on failure, so at_ never passes the end, and later reads of a
        // short payload fail the same way.
        if (at_ >= bytes_.size()) {
            ok_ = false;
            return 0;
        }
        return bytes_[at_++];
    }
    std::uint16_t U16() {
        // The low byte is read in its own statement because the operands of | have no fixed
        // evaluation order.
        const std::uint16_t low = U8();
        return static_cast<std::uint16_t>(low | (U8() << 8));
    }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }
    float F32() {
        const float value = std::bit_cast<float>(U32());
        // NaN and infinity are refused here, so no decoded message carries them into later
        // arithmetic.
        if (!std::isfinite(value)) {
            ok_ = false;
            return 0.0f;
        }
        return value;
    }
    std::string Text() {
        const std::size_t size = U8();
        // The size is checked against the bytes left before data is touched: with 10 bytes left, a
        // length of 11 fails. The inner min keeps the unsigned subtraction from wrapping.
        if (size > kNetMaxString || bytes_.size() - std::min(at_, bytes_.size()) < size) {
            ok_ = false;
            return {};
        }
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        at_ += size;
        for (const char c : text) {
            // Bytes from 0x80 up fail whether char is signed or not: as negative values they are
            // below 0x20, as positive ones above 0x7E.
            if (c < 0x20 || c > 0x7E) {
                ok_ = false;
            }
        }
        return text;
    }
    // For decoders that read a value successfully but find it out of range.
    void Fail() { ok_ = false; }
    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

void WritePlayer(Writer& w, const NetRoomPlayer& player) {
    w.U16(player.actor);
    w.Text(player.carName);
}

NetRoomPlayer ReadPlayer(Reader& r) {
    NetRoomPlayer player;
    player.actor = r.U16();
    player.carName = r.Text();
    return player;
}

// std::visit picks the overload for the message held. A variant alternative without an overload
// here does not compile, but a missing or reordered field does, so change the matching reader
// together with it.
struct PayloadWriter {
    Writer& w;
    void operator()(const NetJoin& m) const {
        w.Text(m.gameVersion);
        w.Text(m.carName);
        w.U8(m.maxPlayers);
    }
    void operator()(const NetJoinAccepted& m) const {
        w.U16(m.actor);
        w.U32(m.room);
        w.U16(m.master);
        // The receiver is not in its own list, so a full room of 16 gives at most 15 others.
        // ReadJoinAccepted fails on a count of 16 or more.
        const std::size_t count = std::min<std::size_t>(m.others.size(), kNetMaxRoomPlayers - 1);
        w.U8(static_cast<std::uint8_t>(count));
        for (std::size_t i = 0; i < count; ++i) {
            WritePlayer(w, m.others[i]);
        }
    }
    void operator()(const NetJoinRefused& m) const { w.U8(static_cast<std::uint8_t>(m.reason)); }
    void operator()(const NetPlayerJoined& m) const { WritePlayer(w, m.player); }
    void operator()(const NetPlayerLeft& m) const {
        w.U16(m.actor);
        w.U16(m.master);
    }
    void operator()(const NetLeave&) const {}
    // Fixed size: a 2-byte actor and 14 floats of 4 bytes make a 58-byte payload.
    void operator()(const NetCarState& m) const {
        w.U16(m.actor);
        for (const float v : m.position) {
            w.F32(v);
        }
        for (const float v : m.rotation) {
            w.F32(v);
        }
        for (const float v : m.velocity) {
            w.F32(v);
        }
        w.F32(m.throttle);
        w.F32(m.brake);
        w.F32(m.steer);
        w.F32(m.handbrake);
    }
    void operator()(const NetRemoteCallMessage& m) const {
        w.U16(m.actor);
        w.U8(static_cast<std::uint8_t>(m.call));
        w.U8(m.argument ? 1 : 0);
    }
};

// Accepts just the 0 and 1 that the writer produces; a 2, for example, fails the reader instead of
// counting as true.
bool ReadBool(Reader& r) {
    const std::uint8_t value = r.U8();
    if (value > 1) {
        r.Fail();
    }
    return value == 1;
}

NetMessage ReadJoinAccepted(Reader& r) {
    NetJoinAccepted m;
    m.actor = r.U16();
    m.room = r.U32();
    m.master = r.U16();
    const std::uint8_t count = r.U8();
    if (count >= kNetMaxRoomPlayers) {
        r.Fail();
        return m;
    }
    // Testing ok() stops the loop at the first broken player, so a false count does not fill the
    // list with empty entries.
    for (std::uint8_t i = 0; i < count && r.ok(); ++i) {
        m.others.push_back(ReadPlayer(r));
    }
    return m;
}

NetMessage ReadCarState(Reader& r) {
    NetCarState m;
    m.actor = r.U16();
    for (float& v : m.position) {
        v = r.F32();
    }
    for (float& v : m.rotation) {
        v = r.F32();
    }
    for (float& v : m.velocity) {
        v = r.F32();
    }
    m.throttle = r.F32();
    m.brake = r.F32();
    m.steer = r.F32();
    m.handbrake = r.F32();
    return m;
}

// Returns a message even when the reader failed, so its fields mean nothing until the caller has
// checked ok().
NetMessage ReadPayload(NetMessageType type, Reader& r) {
    switch (type) {
        case NetMessageType::Join: {
            NetJoin m;
            m.gameVersion = r.Text();
            m.carName = r.Text();
            m.maxPlayers = r.U8();
            return m;
        }
        case NetMessageType::JoinAccepted:
            return ReadJoinAccepted(r);
        case NetMessageType::JoinRefused: {
            const std::uint8_t reason = r.U8();
            // The enumerators run from 1 to BadRoomSize, so 0 and 6 fail. A reason added after
            // BadRoomSize needs this bound moved.
            if (reason < 1 || reason > static_cast<std::uint8_t>(NetRefusal::BadRoomSize)) {
                r.Fail();
            }
            return NetJoinRefused{static_cast<NetRefusal>(reason)};
        }
        case NetMessageType::PlayerJoined:
            return NetPlayerJoined{ReadPlayer(r)};
        case NetMessageType::PlayerLeft: {
            NetPlayerLeft m;
            m.actor = r.U16();
            m.master = r.U16();
            return m;
        }
        case NetMessageType::Leave:
            return NetLeave{};
        case NetMessageType::CarState:
            return ReadCarState(r);
        case NetMessageType::RemoteCall: {
            NetRemoteCallMessage m;
            m.actor = r.U16();
            const std::uint8_t call = r.U8();
            // Same range check as for the refusal reason; Paused must remain the highest call or
            // the bound must follow.
            if (call < 1 || call > static_cast<std::uint8_t>(NetRemoteCall::Paused)) {
                r.Fail();
            }
            m.call = static_cast<NetRemoteCall>(call);
            m.argument = ReadBool(r);
            return m;
        }
    }
    // A type without a case above ends as a failed payload.
    r.Fail();
    return NetLeave{};
}

}  // namespace

NetMessageType TypeOf(const NetMessage& message) {
    // Relies on the variant listing its alternatives in enumerator order from 1: NetCarState has
    // index 6 and type 7. Reordering either side changes the type byte.
    return static_cast<NetMessageType>(message.index() + 1);
}

std::vector<std::uint8_t> EncodeNetMessage(const NetMessage& message) {
    Writer w;
    w.U8(static_cast<std::uint8_t>(TypeOf(message)));
    w.U8(kNetProtocolVersion);
    // Holds the place of the length, which is known once the payload has been written.
    w.U16(0);
    std::visit(PayloadWriter{w}, message);
    std::vector<std::uint8_t>& bytes = w.bytes();
    const std::size_t payload = bytes.size() - kNetHeaderSize;
    // A payload of 300 bytes (0x012C) is stored as 2C 01.
    bytes[2] = static_cast<std::uint8_t>(payload & 0xFFu);
    bytes[3] = static_cast<std::uint8_t>(payload >> 8);
    // The name is a reference, so without the move the whole buffer would be copied.
    return std::move(bytes);
}

NetDecodeResult DecodeNetMessage(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kNetHeaderSize) {
        return {std::nullopt, NetDecodeError::TooShort};
    }
    const std::uint8_t type = bytes[0];
    // Type is tested before version, so a message wrong in both reports UnknownType.
    if (type < static_cast<std::uint8_t>(NetMessageType::Join) ||
        type > static_cast<std::uint8_t>(NetMessageType::RemoteCall)) {
        return {std::nullopt, NetDecodeError::UnknownType};
    }
    if (bytes[1] != kNetProtocolVersion) {
        return {std::nullopt, NetDecodeError::WrongVersion};
    }
    const std::size_t length = static_cast<std::size_t>(bytes[2]) | (static_cast<std::size_t>(bytes[3]) << 8);
    // The length must match exactly: 62 bytes in all need a length of 58. The subtraction cannot
    // wrap, since the size was checked above.
    if (length > kNetMaxPayload || length != bytes.size() - kNetHeaderSize) {
        return {std::nullopt, NetDecodeError::BadLength};
    }
    Reader r(bytes.subspan(kNetHeaderSize));
    NetMessage message = ReadPayload(static_cast<NetMessageType>(type), r);
    // Leftover bytes are an error too, so a Leave with any payload is refused.
    if (!r.ok() || !r.AtEnd()) {
        return {std::nullopt, NetDecodeError::BadPayload};
    }
    return {std::move(message), NetDecodeError::None};
}

std::string_view NetDecodeErrorName(NetDecodeError error) {
    switch (error) {
        case NetDecodeError::None:
            return "none";
        case NetDecodeError::TooShort:
            return "shorter than the header";
        case NetDecodeError::UnknownType:
            return "unknown type";
        case NetDecodeError::WrongVersion:
            return "wrong protocol version";
        case NetDecodeError::BadLength:
            return "length not the payload's";
        case NetDecodeError::BadPayload:
            return "malformed payload";
    }
    // Reached only by a value outside the enum.
    return "unknown";
}

}  // namespace engine
