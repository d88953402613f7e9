#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Calendar time: daily rewards, "come back tomorrow" timers and save stamps read it. Tests fix it
// and move it by hand; a skip-ahead cheat can advance the system clock the same way.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Duration = std::chrono::system_clock::duration;

    TimePoint nowUtc() const;
    // The machine's time zone offset from UTC at nowUtc(), in minutes (east is positive).
    int localOffsetMinutes() const;
    // nowUtc() shifted by the local offset: its calendar fields read as local wall time.
    TimePoint localNow() const;

    void setFixed(TimePoint utc, int offsetMinutes = 0);
    // Moves a fixed clock; on the system clock it adds to a skew that stays until useSystem().
    void advance(Duration by);
    void useSystem();
    bool isFixed() const;

private:
    mutable std::mutex mutex_;
    bool fixed_ = false;
    TimePoint fixedUtc_{};
    int fixedOffsetMinutes_ = 0;
    Duration skew_{};
};

// A time point counts nanoseconds in 64 bits: it holds the times from 1677-09-21T00:12:43.145224192Z
// to 2262-04-11T23:47:16.854775807Z. A device clock set outside that range reads as its nearer end,
// and these stop at the ends rather than overflow.
Clock::TimePoint saturatingAdd(Clock::TimePoint t, Clock::Duration by);
Clock::Duration saturatingDifference(Clock::TimePoint later, Clock::TimePoint earlier);
// The time `seconds` and `nanoseconds` after 1970-01-01T00:00:00Z, held to the range.
Clock::TimePoint timePointFromUnix(std::int64_t seconds, std::int64_t nanoseconds);

// ISO-8601 UTC with whole seconds: "2027-01-01T07:45:16Z".
std::string formatUtc(Clock::TimePoint utc);
// Reads that form, also with fractional seconds or a "+hh:mm" / "-hh:mm" offset in place of "Z".
// Anything else, including out-of-range fields and times a time point cannot hold, gives nullopt.
std::optional<Clock::TimePoint> parseUtc(std::string_view text);

} // namespace eng
