#pragma once

#include <cstdint>

namespace engine {

/// The system time zone (TZ / /etc/localtime through the C library), in DateTime ticks: 100 ns
/// since 0001-01-01T00:00:00.
class LocalTimeZone {
public:
    /// Offset of local time from UTC at one instant.
    struct Offset {
        /// Local minus UTC, in ticks.
        int64_t ticks = 0;
        /// True when daylight saving time is in effect.
        bool daylight = false;
    };

    /// A local wall-clock time mapped to UTC.
    struct Resolution {
        /// The UTC instant, in ticks (may fall outside the DateTime range near its ends).
        int64_t utcTicks = 0;
        /// True when the wall-clock time occurs twice (the hour repeated when clocks go back).
        bool ambiguous = false;
        /// True when the chosen mapping is the daylight-saving one.
        bool daylight = false;
    };

    /// The offset in effect at the UTC instant `utcTicks`.
    static Offset AtUtc(int64_t utcTicks);
    /// Maps local `localTicks` to UTC. A repeated time maps to standard time unless
    /// `preferDaylight`; a skipped time (clocks going forward) uses the offset after the jump.
    static Resolution FromLocal(int64_t localTicks, bool preferDaylight);
};

}  // namespace engine
