/*
 * Turns a recorded run into bytes and back. Encode sends each part through a Writer and ends with
 * a checksum over all that came before. Decode tests the magic, version and checksum first, then a
 * Reader takes the parts in the order Encode wrote them. Each Write function has a Read twin, and
 * the two must change together, since the bytes carry no field names. A failed read leaves its
 * reason in the Reader, and Decode puts it in the message it returns.
 */
#include "game/replay/replay_file.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <optional>

namespace game {
namespace {

constexpr std::size_t kChecksumBytes = 4;
// Also the number of mask bits in use; the mask is one byte, so it has room for eight fields at
// most.
constexpr int kFrameFields = 6;

// FNV-1a over the bytes: catches damage, not tampering (the file is no secret).
std::uint32_t Checksum(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes) {
        // The cast matters where char is signed: a negative value would widen to set upper bits
        // and give another hash for the same bytes.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

// Moves the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. For a negative v the right shift yields all ones, which flips the
// doubled value.
std::uint32_t ZigZag(std::int32_t v) {
    return (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31);
}

// The negated low bit is either zero or all ones, done unsigned to avoid signed overflow: 3 gives
// 1 ^ 0xffffffff, which is -2.
std::int32_t UnZigZag(std::uint32_t v) {
    return static_cast<std::int32_t>((v >> 1) ^ (~(v & 1u) + 1u));
}

class Writer {
public:
    void Byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
    // Seven bits per byte, lowest first, with the high bit set while more follow: 300 is written
    // as 0xAC 0x02.
    void Var(std::uint64_t v) {
        while (v >= 0x80) {
            Byte(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        Byte(static_cast<std::uint8_t>(v));
    }
    void Signed(std::int32_t v) { Var(ZigZag(v)); }
    void Text(std::string_view s) {
        Var(s.size());
        out_.append(s);
    }
    // Low byte first by shifting, so the file does not depend on the machine's byte order.
    void Fixed32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            Byte(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void Fixed64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            Byte(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    // Writable access for Encode, which appends the magic without a length, hashes what is there
    // and finally moves the string out.
    std::string& bytes() { return out_; }

private:
    std::string out_;
};

// Reads from a byte range; the first failure sticks and every later read returns nothing.
class Reader {
public:
    // Keeps a view and no copy, so the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : in_(bytes) {}

    std::optional<std::uint8_t> Byte() {
        if (pos_ >= in_.size()) {
            return Fail("the file ends early");
        }
        return static_cast<std::uint8_t>(in_[pos_++]);
    }
    // Accepts values up to and including max. The loop takes at most ten bytes, enough for 64
    // bits, so an endless chain of continuation bits is refused.
    std::optional<std::uint64_t> Var(std::uint64_t max) {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::optional<std::uint8_t> b = Byte();
            if (!b) {
                return std::nullopt;
            }
            v |= static_cast<std::uint64_t>(*b & 0x7f) << shift;
            if ((*b & 0x80) == 0) {
                if (v > max) {
                    return Fail("a count or value is out of range");
                }
                return v;
            }
        }
        return Fail("a number is too long");
    }
    std::optional<std::int32_t> Signed() {
        // The 32-bit limit keeps the cast below from dropping bits.
        const std::optional<std::uint64_t> v = Var(0xffffffffu);
        if (!v) {
            return std::nullopt;
        }
        return UnZigZag(static_cast<std::uint32_t>(*v));
    }
    std::optional<std::string> Text(std::size_t max) {
        const std::optional<std::uint64_t> n = Var(max);
        if (!n) {
            return std::nullopt;
        }
        // Subtracting cannot wrap because pos_ never passes the end, and the test comes before any
        // memory is taken for the text.
        if (in_.size() - pos_ < *n) {
            return Fail("the file ends inside a text");
        }
        std::string s(in_.substr(pos_, static_cast<std::size_t>(*n)));
        pos_ += static_cast<std::size_t>(*n);
        return s;
    }
    std::optional<std::uint64_t> Fixed(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            const std::optional<std::uint8_t> b = Byte();
            if (!b) {
                return std::nullopt;
            }
            v |= static_cast<std::uint64_t>(*b) << (8 * i);
        }
        return v;
    }
    // Returns nullopt so that a read of any result type can end with it. The first reason is kept,
    // as later failures only follow from it.
    std::nullopt_t Fail(std::string_view why) {
        if (error_.empty()) {
            error_ = std::string(why);
        }
        // Jumping to the end makes each later Byte fail too. It also makes atEnd true, so a caller
        // has to rule out failure before trusting atEnd.
        pos_ = in_.size();
        failed_ = true;
        return std::nullopt;
    }
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] bool atEnd() const { return pos_ == in_.size(); }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    std::string_view in_;
    std::size_t pos_ = 0;
    std::string error_;
    bool failed_ = false;
};

// The order here fixes the file layout: ticks is mask bit 0 and flags is bit 5. FromFields must
// use the same order.
std::array<std::int32_t, kFrameFields> Fields(const ReplayFrame& f) {
    return {f.ticks, f.steer, f.throttle, f.brake, f.handbrake, f.flags};
}

ReplayFrame FromFields(const std::array<std::int32_t, kFrameFields>& v) {
    return ReplayFrame{v[0], v[1], v[2], v[3], v[4], v[5]};
}

// Limits are inclusive, and a flag bit outside kAllFlags makes the frame invalid.
bool ValidFrame(const ReplayFrame& f) {
    const auto in = [](std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; };
    return in(f.ticks, 0, ReplayFrame::kMaxTicks) && in(f.steer, -127, 127) && in(f.throttle, -127, 127) &&
           in(f.brake, 0, 127) && in(f.handbrake, 0, 127) && (f.flags & ~ReplayFrame::kAllFlags) == 0;
}

// Frames as runs: a run length, a mask of the fields that changed from the frame before, and
// the changes. A steady stretch of driving costs a few bytes however long it lasts.
void WriteFrames(Writer& w, const std::vector<ReplayFrame>& frames) {
    w.Var(frames.size());
    // The first frame is stored as a change from all zeros, the same start ReadFrames uses. Three
    // equal frames with ticks 1 and throttle 127 come out as count 3, run 3, mask 5 (bits 0 and
    // 2), then the changes 1 and 127: six bytes in all.
    std::array<std::int32_t, kFrameFields> previous{};
    std::size_t i = 0;
    while (i < frames.size()) {
        std::size_t run = 1;
        while (i + run < frames.size() && frames[i + run] == frames[i]) {
            ++run;
        }
        const auto now = Fields(frames[i]);
        std::uint8_t mask = 0;
        for (int k = 0; k < kFrameFields; ++k) {
            if (now[k] != previous[k]) {
                mask |= static_cast<std::uint8_t>(1u << k);
            }
        }
        w.Var(run);
        w.Byte(mask);
        for (int k = 0; k < kFrameFields; ++k) {
            if ((mask & (1u << k)) != 0) {
                w.Signed(now[k] - previous[k]);
            }
        }
        // The whole run is equal, so its first frame also stands for its last when the next run is
        // compared.
        previous = now;
        i += run;
    }
}

bool ReadFrames(Reader& r, std::vector<ReplayFrame>& frames) {
    const std::optional<std::uint64_t> count = r.Var(ReplayFile::kMaxFrames);
    if (!count) {
        return false;
    }
    std::array<std::int32_t, kFrameFields> value{};
    while (frames.size() < *count) {
        // A run may cover no more than the frames still owed, so the list ends at exactly the
        // stored count.
        const std::optional<std::uint64_t> run = r.Var(*count - frames.size());
        const std::optional<std::uint8_t> mask = r.Byte();
        if (!run || !mask) {
            return false;
        }
        // An empty run would add no frame and bring the loop no nearer its end; mask bits 6 and 7
        // belong to no field.
        if (*run == 0 || (*mask >> kFrameFields) != 0) {
            r.Fail("a frame run is malformed");
            return false;
        }
        for (int k = 0; k < kFrameFields; ++k) {
            if ((*mask & (1u << k)) != 0) {
                const std::optional<std::int32_t> delta = r.Signed();
                if (!delta) {
                    return false;
                }
                // Bounded fields, so a valid value never needs more than this; anything else is damage.
                if (std::abs(static_cast<std::int64_t>(*delta)) > 2 * ReplayFrame::kMaxTicks) {
                    r.Fail("a frame value is out of range");
                    return false;
                }
                // The sum cannot overflow: the old value passed ValidFrame or is zero, and the
                // change is at most twice kMaxTicks.
                value[k] += *delta;
            }
        }
        const ReplayFrame frame = FromFields(value);
        if (!ValidFrame(frame)) {
            r.Fail("a frame value is out of range");
            return false;
        }
        frames.insert(frames.end(), static_cast<std::size_t>(*run), frame);
    }
    return true;
}

void WritePrefs(Writer& w, const std::vector<ReplayPref>& prefs) {
    w.Var(prefs.size());
    for (const ReplayPref& pref : prefs) {
        w.Text(pref.key);
        // The variant's index is the kind byte in the file, so reordering its alternatives would
        // change the format and break the branches in ReadPrefs.
        w.Byte(static_cast<std::uint8_t>(pref.value.index()));
        if (const auto* i = std::get_if<std::int32_t>(&pref.value)) {
            w.Signed(*i);
        } else if (const auto* f = std::get_if<float>(&pref.value)) {
            // Stores the exact bits, so the float comes back without rounding.
            w.Fixed32(std::bit_cast<std::uint32_t>(*f));
        } else {
            w.Text(std::get<std::string>(pref.value));
        }
    }
}

bool ReadPrefs(Reader& r, std::vector<ReplayPref>& prefs) {
    const std::optional<std::uint64_t> count = r.Var(ReplayFile::kMaxPrefs);
    if (!count) {
        return false;
    }
    // Entries are added as they are read, with nothing reserved from the count, so a large count
    // over little data ends at the first missing byte.
    for (std::uint64_t i = 0; i < *count; ++i) {
        ReplayPref pref;
        std::optional<std::string> key = r.Text(ReplayFile::kMaxShortText);
        const std::optional<std::uint8_t> kind = r.Byte();
        if (!key || !kind) {
            return false;
        }
        pref.key = std::move(*key);
        if (*kind == 0) {
            const std::optional<std::int32_t> v = r.Signed();
            if (!v) {
                return false;
            }
            pref.value = *v;
        } else if (*kind == 1) {
            const std::optional<std::uint64_t> bits = r.Fixed(4);
            if (!bits) {
                return false;
            }
            const float v = std::bit_cast<float>(static_cast<std::uint32_t>(*bits));
            // NaN never equals itself, so a file holding one would not even compare equal to its
            // own copy.
            if (std::isnan(v)) {
                r.Fail("a saved number is not a number");
                return false;
            }
            pref.value = v;
        } else if (*kind == 2) {
            std::optional<std::string> text = r.Text(ReplayFile::kMaxPrefText);
            if (!text) {
                return false;
            }
            pref.value = std::move(*text);
        } else {
            r.Fail("a saved entry has an unknown kind");
            return false;
        }
        prefs.push_back(std::move(pref));
    }
    return true;
}

void WriteEvents(Writer& w, const std::vector<ReplayEvent>& events) {
    w.Var(events.size());
    std::uint32_t frame = 0;
    for (const ReplayEvent& e : events) {
        // Stores the distance from the event before: frames 10, 10, 25 become 10, 0, 15. Events
        // must be in frame order, because a step back wraps to a huge unsigned number that
        // ReadEvents refuses.
        w.Var(e.frame - frame);
        w.Byte(static_cast<std::uint8_t>(e.kind));
        w.Signed(e.value);
        frame = e.frame;
    }
}

bool ReadEvents(Reader& r, std::size_t frames, std::vector<ReplayEvent>& events) {
    const std::optional<std::uint64_t> count = r.Var(ReplayFile::kMaxEvents);
    if (!count) {
        return false;
    }
    std::uint64_t frame = 0;
    for (std::uint64_t i = 0; i < *count; ++i) {
        const std::optional<std::uint64_t> step = r.Var(frames);
        const std::optional<std::uint8_t> kind = r.Byte();
        const std::optional<std::int32_t> value = r.Signed();
        if (!step || !kind || !value) {
            return false;
        }
        // Summed in 64 bits and checked on each pass, so the total cannot wrap.
        frame += *step;
        // A reseed can come while the first frame starts, before any frame ended; the last
        // frame's index is the largest an event may name.
        if (frame > frames || (*kind != 1 && *kind != 2)) {
            r.Fail("an event is out of range");
            return false;
        }
        events.push_back({static_cast<std::uint32_t>(frame), static_cast<ReplayEvent::Kind>(*kind), *value});
    }
    return true;
}

}  // namespace

// Applies no limits of its own; the caller must keep texts, counts and values within what Decode
// accepts for the result to be readable.
std::string ReplayFile::Encode() const {
    Writer w;
    w.bytes().append(kMagic);
    w.Byte(kFormatVersion);
    w.Text(build);
    w.Text(mode);
    w.Text(car);
    // Bit 0 is autopilot and bit 1 the district tour; Decode rejects a file with other bits set.
    w.Byte(static_cast<std::uint8_t>((autopilot ? 1 : 0) | (districtTour ? 2 : 0)));
    w.Signed(race);
    w.Signed(seed);
    // The bit pattern keeps the tick length identical, where a decimal text could round it.
    w.Fixed64(std::bit_cast<std::uint64_t>(tickSeconds));
    WritePrefs(w, prefs);
    WriteFrames(w, frames);
    WriteEvents(w, events);
    // Must stay the last write, since it covers the magic, the version and all the parts.
    w.Fixed32(Checksum(w.bytes()));
    // bytes() returns a reference, so without the move the whole string would be copied.
    return std::move(w.bytes());
}

engine::Expected<ReplayFile> ReplayFile::Decode(std::string_view bytes) {
    // The smallest length is 4 + 1 + 4 = 9 bytes, which keeps the version lookup and the cut
    // before the checksum within the data.
    if (bytes.size() < kMagic.size() + 1 + kChecksumBytes || bytes.substr(0, kMagic.size()) != kMagic) {
        return engine::Failure{"not a sirenline replay"};
    }
    // Tested before the checksum, so a file of another layout is reported as that and not as
    // damaged.
    if (static_cast<std::uint8_t>(bytes[kMagic.size()]) != kFormatVersion) {
        return engine::Failure{"a replay of another layout version (this build reads version " +
                               std::to_string(kFormatVersion) + ")"};
    }
    const std::string_view body = bytes.substr(0, bytes.size() - kChecksumBytes);
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < kChecksumBytes; ++i) {
        stored |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[body.size() + i])) << (8 * i);
    }
    if (stored != Checksum(body)) {
        return engine::Failure{"the replay is damaged or truncated (its checksum does not match)"};
    }
    Reader r(body.substr(kMagic.size() + 1));
    ReplayFile file;
    // Seven reads in Encode's order with one check after them: once one fails, the rest return
    // nothing, and no value is used before the check.
    std::optional<std::string> build = r.Text(kMaxShortText);
    std::optional<std::string> mode = r.Text(kMaxShortText);
    std::optional<std::string> car = r.Text(kMaxShortText);
    const std::optional<std::uint8_t> flags = r.Byte();
    const std::optional<std::int32_t> race = r.Signed();
    const std::optional<std::int32_t> seed = r.Signed();
    const std::optional<std::uint64_t> tick = r.Fixed(8);
    if (r.failed()) {
        return engine::Failure{"the replay is damaged: " + r.error()};
    }
    file.build = std::move(*build);
    file.mode = std::move(*mode);
    file.car = std::move(*car);
    file.autopilot = (*flags & 1) != 0;
    file.districtTour = (*flags & 2) != 0;
    file.race = *race;
    file.seed = *seed;
    file.tickSeconds = std::bit_cast<double>(*tick);
    // The finite test is needed for NaN, which would slip past both comparisons that follow.
    if ((*flags & ~3) != 0 || file.race < -1 || file.race > 1000 || !std::isfinite(file.tickSeconds) ||
        file.tickSeconds <= 0.0 || file.tickSeconds > 1.0) {
        return engine::Failure{"the replay is damaged: its launch settings are out of range"};
    }
    // Frames have to be read before events, whose frame numbers are checked against the frame
    // count. The first part to fail stops the chain, so its reason is the one reported.
    if (!ReadPrefs(r, file.prefs) || !ReadFrames(r, file.frames) || !ReadEvents(r, file.frames.size(), file.events)) {
        return engine::Failure{"the replay is damaged: " + r.error()};
    }
    // A matching checksum does not prove the layout, so leftover bytes are refused as well.
    if (!r.atEnd()) {
        return engine::Failure{"the replay is damaged: bytes follow its last event"};
    }
    return file;
}

engine::Expected<void> ReplayFile::CheckBuild(std::string_view thisBuild) const {
    if (build == thisBuild) {
        return {};
    }
    return engine::Failure{"the replay was recorded by another build (" + build + "; this is " +
                           std::string(thisBuild) + ") and would not play the same"};
}

// Adds whole ticks and multiplies once, so rounding does not build up over a long run: 120 ticks
// of 1/60 s give 2 s.
double ReplayFile::Seconds() const {
    std::uint64_t ticks = 0;
    for (const ReplayFrame& f : frames) {
        ticks += static_cast<std::uint64_t>(f.ticks);
    }
    return static_cast<double>(ticks) * tickSeconds;
}

}  // namespace game
