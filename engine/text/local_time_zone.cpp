/*
 * Converts between UTC ticks and local wall-clock ticks by asking the C library for the offset at
 * chosen instants. AtUtc makes the single localtime_r call; FromLocal works backwards from it,
 * sampling offsets around the wall-clock value and keeping those that reproduce it. Neither keeps
 * state of its own between calls.
 */
#include "engine/text/local_time_zone.hpp"

#include <array>
#include <ctime>

namespace engine {

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerHour = kTicksPerSecond * 3600;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000;

// Rounds down for a positive divisor, where plain division rounds toward zero: one tick before
// 1970 gives second -1, not 0.
int64_t FloorDivide(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

LocalTimeZone::Offset LocalTimeZone::AtUtc(int64_t utcTicks) {
    const auto seconds = static_cast<std::time_t>(FloorDivide(utcTicks - kUnixEpochTicks, kTicksPerSecond));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return {};
    }
    return {static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond, local.tm_isdst > 0};
}

LocalTimeZone::Resolution LocalTimeZone::FromLocal(int64_t localTicks, bool preferDaylight) {
    // Offsets lie within -12 h..+14 h, so the instant lies within this window of the wall-clock
    // value read as UTC; the offsets seen across it are the only candidates.
    const std::array<Offset, 3> samples = {AtUtc(localTicks - 14 * kTicksPerHour), AtUtc(localTicks),
                                           AtUtc(localTicks + 12 * kTicksPerHour)};
    std::array<Offset, 3> valid{};
    size_t validCount = 0;
    for (const Offset& candidate : samples) {
        bool seen = false;
        for (size_t i = 0; i < validCount; ++i) {
            seen = seen || valid[i].ticks == candidate.ticks;
        }
        // An offset counts only if it is in effect at the very instant it produces.
        if (!seen && AtUtc(localTicks - candidate.ticks).ticks == candidate.ticks) {
            valid[validCount++] = candidate;
        }
    }
    // A skipped time matches no offset. With clocks going from 02:00 (+1 h) to 03:00 (+2 h), 02:30
    // takes the larger offset and becomes 00:30 UTC.
    if (validCount == 0) {
        Offset after = samples[0];
        for (const Offset& candidate : samples) {
            after = candidate.ticks > after.ticks ? candidate : after;
        }
        return {localTicks - after.ticks, false, after.daylight};
    }
    // Outside a repeated hour the single match is used even when its daylight flag differs from
    // `preferDaylight`.
    Offset chosen = valid[0];
    for (size_t i = 0; i < validCount; ++i) {
        if (valid[i].daylight == preferDaylight) {
            chosen = valid[i];
            break;
        }
    }
    return {localTicks - chosen.ticks, validCount > 1, chosen.daylight};
}

}  // namespace engine
