#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/expected.hpp"

namespace game {

/// What one frame of a recorded run did: how far the clock moved and what the player's car
/// was told to do after it. Inputs are quantized to 1/127 steps (the recorder writes the
/// quantized values back into the controller, so the recorded run drives with exactly them).
struct ReplayFrame {
    /// Clock ticks the frame advanced (see ReplayFile::tickSeconds), 0..kMaxTicks.
    std::int32_t ticks = 0;
    /// Steering, -127..127 (full left .. full right).
    std::int32_t steer = 0;
    /// Throttle, -127..127 (negative drives backwards).
    std::int32_t throttle = 0;
    /// Foot brake, 0..127.
    std::int32_t brake = 0;
    /// Handbrake, 0..127.
    std::int32_t handbrake = 0;
    /// Bit set of Flag values.
    std::int32_t flags = 0;

    /// Bits of `flags`.
    enum Flag : std::int32_t {
        kCarPresent = 1,  ///< the player's car existed after the frame; the inputs are its own
        kReset = 2,       ///< the player pressed reset in the frame (the car was righted)
    };
    static constexpr std::int32_t kMaxTicks = 1 << 16;
    static constexpr std::int32_t kAllFlags = kCarPresent | kReset;

    bool operator==(const ReplayFrame&) const = default;
};

/// Something that happened at a frame rather than in every frame.
struct ReplayEvent {
    enum class Kind : std::int32_t {
        Reseed = 1,     ///< the shared random generator was reseeded with `value`
        TimeScale = 2,  ///< the time scale became the float whose bits are `value`
    };
    /// Index of the frame the event happened in, 0-based.
    std::uint32_t frame = 0;
    Kind kind = Kind::Reseed;
    std::int32_t value = 0;

    bool operator==(const ReplayEvent&) const = default;
};

/// One saved entry of the player's store as it was when the run began.
struct ReplayPref {
    std::string key;
    /// 0 int, 1 float, 2 text: the store's kinds.
    std::variant<std::int32_t, float, std::string> value;

    bool operator==(const ReplayPref&) const = default;
};

/// A recorded run: everything that makes it repeat. Encoded as a compact binary file (varints,
/// runs of equal frames, frame-to-frame deltas) ending in a checksum; Decode treats the bytes as
/// outside data and checks every field and length before use.
struct ReplayFile {
    /// First bytes of every replay file.
    static constexpr std::string_view kMagic = "SLRP";
    /// Layout version of the encoding.
    static constexpr std::uint8_t kFormatVersion = 1;
    /// Longest build identity, mode, car name, pref key (bytes).
    static constexpr std::size_t kMaxShortText = 256;
    /// Longest pref text value (bytes).
    static constexpr std::size_t kMaxPrefText = 1 << 16;
    /// Most pref entries.
    static constexpr std::size_t kMaxPrefs = 4096;
    /// Most frames (about 12 hours at 60 frames per second).
    static constexpr std::size_t kMaxFrames = 1u << 22;
    /// Most events.
    static constexpr std::size_t kMaxEvents = 1u << 20;

    /// Which build recorded it; a replay plays only on the same build.
    std::string build;
    /// Launch: mode word ("thief", "police", ...), car name (empty = the saved choice).
    std::string mode;
    /// See mode.
    std::string car;
    bool autopilot = false;
    bool districtTour = false;
    /// Challenge race started straight away, -1 for none.
    std::int32_t race = -1;
    /// Seed of the shared random generator at launch.
    std::int32_t seed = 0;
    /// Seconds per clock tick, finite, > 0 and <= 1.
    double tickSeconds = 1.0 / 60.0;
    /// The player's store at launch.
    std::vector<ReplayPref> prefs;
    std::vector<ReplayFrame> frames;
    /// In frame order.
    std::vector<ReplayEvent> events;

    /// The file's bytes.
    [[nodiscard]] std::string Encode() const;
    /// Reads `bytes`; fails with a reason for a damaged, truncated or foreign file. The build
    /// identity is read but not compared (see CheckBuild).
    static engine::Expected<ReplayFile> Decode(std::string_view bytes);
    /// Success when `build` equals this file's build, else a failure naming both.
    [[nodiscard]] engine::Expected<void> CheckBuild(std::string_view thisBuild) const;
    /// Game seconds the frames cover.
    [[nodiscard]] double Seconds() const;

    bool operator==(const ReplayFile&) const = default;
};

}  // namespace game
