/*
 * Checks Clock in its fixed and system modes, the reading and writing of UTC stamps, and
 * arithmetic that stops at the ends of the range. Tests on the system clock can't expect an exact
 * value, so they take a reading before and after and check that the clock's answer lies between.
 * The time zone belongs to the whole process and is changed only through ScopedTimeZone.
 */
#include "engine/core/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace eng {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

Clock::TimePoint at(year_month_day date, seconds timeOfDay) {
    return sys_days{date} + timeOfDay;
}

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
public:
    // The C library keeps its own copy of the zone rules, so tzset has to follow each change of
    // TZ, both here and when the old value returns.
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST(ClockTest, FixedClockMovesOnlyWhenAdvanced) {
    Clock clock;
    const Clock::TimePoint opening = at(2027y / 1 / 1, 7h + 45min + 16s);
    clock.setFixed(opening, 120);
    EXPECT_TRUE(clock.isFixed());
    EXPECT_EQ(clock.nowUtc(), opening);
    EXPECT_EQ(clock.localOffsetMinutes(), 120);
    EXPECT_EQ(clock.localNow(), opening + 2h);

    clock.advance(26h);
    EXPECT_EQ(clock.nowUtc(), opening + 26h);
    // 07:45:16 plus 26 h is 09:45:16 on the next day, and the 120-minute offset makes it 11:45:16.
    // formatUtc writes whatever time point it gets with a "Z", so a local time carries one too.
    EXPECT_EQ(formatUtc(clock.localNow()), "2027-01-02T11:45:16Z");

    clock.useSystem();
    EXPECT_FALSE(clock.isFixed());
    const auto before = system_clock::now();
    const auto now = clock.nowUtc();
    EXPECT_LE(before, now);
    EXPECT_LE(now, system_clock::now());
}

TEST(ClockTest, AdvancingTheSystemClockSkewsItUntilReset) {
    Clock clock;
    // Without a fixed time, advance doesn't stop the clock: it keeps running, 24 h ahead.
    clock.advance(24h);
    const auto before = system_clock::now();
    const auto now = clock.nowUtc();
    const auto after = system_clock::now();
    EXPECT_LE(before + 24h, now);
    EXPECT_LE(now, after + 24h);

    clock.useSystem();
    const auto reset = clock.nowUtc();
    // An upper bound is enough, since a leftover skew of 24 h would put the reading far past the
    // current time.
    EXPECT_LE(reset, system_clock::now());
}

TEST(ClockTest, SystemOffsetFollowsTheMachinesTimeZone) {
    struct Case {
        const char* tz;
        int minutes;
    };
    // POSIX zone strings give the offset west of UTC, so "<+0530>-5:30" is five and a half hours east.
    for (const Case& c :
         {Case{"UTC0", 0}, Case{"<+03>-3", 180}, Case{"<+0530>-5:30", 330}, Case{"<-08>8", -480}}) {
        ScopedTimeZone zone(c.tz);
        Clock clock;
        EXPECT_EQ(clock.localOffsetMinutes(), c.minutes) << c.tz;
        const auto local = clock.localNow();
        const auto utc = clock.nowUtc();
        // The two times come from separate readings a moment apart, hence the tolerance of 2 s.
        EXPECT_NEAR(duration_cast<seconds>(local - utc).count(), c.minutes * 60, 2) << c.tz;
    }
}

TEST(ClockTest, FormatsWholeSecondsInUtc) {
    // Fractions are cut off and not rounded, so 999 ms doesn't move the stamp on to second 17.
    EXPECT_EQ(formatUtc(at(2027y / 1 / 1, 7h + 45min + 16s) + 999ms), "2027-01-01T07:45:16Z");
    EXPECT_EQ(formatUtc(at(2024y / 2 / 29, 23h + 59min + 59s)), "2024-02-29T23:59:59Z");
    EXPECT_EQ(formatUtc(Clock::TimePoint{}), "1970-01-01T00:00:00Z");
    // Before 1970 the cut must go down and not towards zero: half a second before the epoch
    // belongs to 23:59:59 of the previous day.
    EXPECT_EQ(formatUtc(Clock::TimePoint{} - 500ms), "1969-12-31T23:59:59Z");
}

TEST(ClockTest, ParsesIsoUtcAndOffsets) {
    const Clock::TimePoint expected = at(2027y / 1 / 1, 7h + 45min + 16s);
    EXPECT_EQ(parseUtc("2027-01-01T07:45:16Z"), expected);
    EXPECT_EQ(parseUtc("2027-01-01T07:45:16.250Z"), expected + 250ms);
    // The offset is subtracted to get UTC: 09:45:16 at +02:00 and 02:15:16 at -05:30 both come to
    // 07:45:16.
    EXPECT_EQ(parseUtc("2027-01-01T09:45:16+02:00"), expected);
    EXPECT_EQ(parseUtc("2027-01-01T02:15:16-05:30"), expected);
    EXPECT_EQ(parseUtc("2024-02-29T00:00:00Z"), at(2024y / 2 / 29, 0s));

    // March 2100 follows a February of 28 days, as 2100 is not a leap year, so a wrong leap rule
    // would shift this stamp by a day.
    for (const char* text : {"2027-01-01T07:45:16Z", "1999-12-31T23:59:59Z", "2100-03-01T00:00:00Z"}) {
        const auto parsed = parseUtc(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(formatUtc(*parsed), text);
    }
}

TEST(ClockTest, RejectsAnythingElse) {
    // Beyond wrong shapes, the list holds dates that don't exist, such as 29 February 2027, and
    // digits that aren't ASCII. A minus sign where a year digit belongs must not be read as a
    // negative number.
    for (const char* text : {
             "",
             "garbage",
             "2027-01-01",
             "2027-01-01T07:45:16",
             "2027-01-01T07:45:16Zjunk",
             " 2027-01-01T07:45:16Z",
             "2027-01-01 07:45:16Z",
             "2027-1-01T07:45:16Z",
             "2027-13-01T00:00:00Z",
             "2027-00-10T00:00:00Z",
             "2027-02-29T00:00:00Z",
             "2027-04-31T00:00:00Z",
             "2027-01-01T24:00:00Z",
             "2027-01-01T07:60:00Z",
             "2027-01-01T07:45:60Z",
             "2027-01-01T07:45:16.Z",
             "2027-01-01T07:45:16+2:00",
             "2027-01-01T07:45:16+02:60",
             "2027-01-01T07:45:16+0200",
             "-027-01-01T07:45:16Z",
             "２０２７-01-01T07:45:16Z",
         }) {
        EXPECT_EQ(parseUtc(text), std::nullopt) << '"' << text << '"';
    }
    // The length of 21 takes in the zero byte after the 20 characters of the stamp. A plain C
    // string would end before it and the stamp would be accepted.
    EXPECT_EQ(parseUtc(std::string_view("2027-01-01T07:45:16Z\0", 21)), std::nullopt);
}

// A time point holds 1677-09-21T00:12:43.145224192Z to 2262-04-11T23:47:16.854775807Z; a stored
// stamp outside that is unreadable rather than wrapped round to the far end.
TEST(ClockTest, StampsAreReadOnlyWithinTheRangeOfATimePoint) {
    constexpr auto kLast = Clock::TimePoint::max();
    // The offset is applied before the range is judged. 00:30 on 12 April at +01:00 is 23:30 UTC
    // on the 11th and fits, while 23:30 on the 11th at -01:00 is 00:30 UTC on the 12th and
    // doesn't.
    const struct {
        const char* text;
        std::optional<Clock::TimePoint> read;
    } cases[] = {
        {"2262-04-11T23:47:16Z", floor<seconds>(kLast)},
        {"2262-04-11T23:47:16.854775807Z", kLast},
        {"2262-04-11T23:47:16.854775808Z", std::nullopt},
        {"2262-04-11T23:47:17Z", std::nullopt},
        {"2262-04-12T00:30:00+01:00", at(2262y / 4 / 11, 23h + 30min)},
        {"2262-04-11T23:30:00-01:00", std::nullopt},
        {"9999-12-31T23:59:59Z", std::nullopt},
        {"1677-09-21T00:12:44Z", ceil<seconds>(Clock::TimePoint::min())},
        {"1677-09-21T00:12:43.5Z", std::nullopt},
        {"1677-09-21T00:12:43Z", std::nullopt},
        {"1677-09-20T23:30:00-01:00", at(1677y / 9 / 21, 30min)},
        {"1600-01-01T00:00:00Z", std::nullopt},
        {"0000-01-01T00:00:00Z", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseUtc(c.text), c.read) << c.text;
    // Both ends are written as stamps that read back.
    EXPECT_EQ(formatUtc(kLast), "2262-04-11T23:47:16Z");
    EXPECT_EQ(formatUtc(Clock::TimePoint::min()), "1677-09-21T00:12:43Z");
}

// Sums and differences stop at the ends of the range, and so does a clock set beyond them.
TEST(ClockTest, ArithmeticAndClocksStopAtTheEndsOfTheRange) {
    constexpr auto kFirst = Clock::TimePoint::min();
    constexpr auto kLast = Clock::TimePoint::max();
    EXPECT_EQ(saturatingAdd(kLast - 1h, 24h), kLast);
    EXPECT_EQ(saturatingAdd(kFirst + 1h, -24h), kFirst);
    EXPECT_EQ(saturatingAdd(at(2027y / 1 / 1, 0s), 24h), at(2027y / 1 / 2, 0s));
    // The whole range is twice as long as the longest duration, so the true difference can't be
    // held and stops at max, or at min the other way round.
    EXPECT_EQ(saturatingDifference(kLast, kFirst), Clock::Duration::max());
    EXPECT_EQ(saturatingDifference(kFirst, kLast), Clock::Duration::min());
    EXPECT_EQ(saturatingDifference(at(2027y / 1 / 2, 0s), at(2027y / 1 / 1, 0s)), 24h);

    // The largest 64-bit count of nanoseconds is 9223372036 s and 854775807 ns, so one nanosecond
    // more must stop at the end. With the largest possible seconds, even converting to nanoseconds
    // would overflow, so the limit has to be checked before multiplying.
    const struct {
        std::int64_t seconds, nanoseconds;
        Clock::TimePoint read;
    } clocks[] = {
        {0, 0, Clock::TimePoint{}},
        {1798761600, 5, at(2027y / 1 / 1, 0s) + 5ns},
        {9223372036, 854775807, kLast},
        {9223372036, 854775808, kLast},
        {9223372037, 0, kLast},
        {std::numeric_limits<std::int64_t>::max(), 999999999, kLast},
        {-9223372037, 0, kFirst},
        {std::numeric_limits<std::int64_t>::min(), 0, kFirst},
    };
    for (const auto& c : clocks)
        EXPECT_EQ(timePointFromUnix(c.seconds, c.nanoseconds), c.read) << c.seconds << " s " << c.nanoseconds;

    Clock clock;
    clock.setFixed(kLast - 1min, 120);
    // UTC is still one minute inside the range here; adding the two hours of offset is what
    // reaches the end.
    EXPECT_EQ(clock.localNow(), kLast);
    clock.advance(1h);
    EXPECT_EQ(clock.nowUtc(), kLast);
    clock.useSystem();
    // The skew itself is already at its maximum, so the extra hour must not wrap it to a negative
    // value, which would throw the clock far into the past.
    clock.advance(Clock::Duration::max());
    clock.advance(1h);
    EXPECT_EQ(clock.nowUtc(), kLast);
}

} // namespace
} // namespace eng
