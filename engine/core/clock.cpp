/*
 * Tells UTC and local time, either from the system clock shifted by a skew or from a fixed time
 * that moves only when told to, and converts time points to and from text. Sums and differences of
 * time points go through saturating helpers, which stop at the ends of the range instead of
 * wrapping. The mode, the fixed time with its offset, and the skew share one mutex, and the
 * methods that call nowUtc() release it first, because nowUtc() locks it again.
 */
#include "engine/core/clock.h"

#include <cstdio>
#include <ctime>
#include <limits>

namespace eng {
namespace {

// The offset depends on the moment asked about, since daylight saving changes it over the year. A
// time that cannot be converted counts as UTC. tm_gmtoff is in seconds east of UTC: 19800 gives
// 330 minutes.
int systemOffsetMinutes(Clock::TimePoint at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

// Reads exactly `width` digits at text[pos], advancing pos.
std::optional<int> readDigits(std::string_view text, std::size_t& pos, std::size_t width) {
    // On any failure pos stays where it was; it moves only once all the digits are read.
    if (pos + width > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    pos += width;
    return value;
}

// Moves pos only on a match, so parseUtc can test for an optional character and carry on from the
// same place.
bool readChar(std::string_view text, std::size_t& pos, char expected) {
    if (pos >= text.size() || text[pos] != expected) return false;
    ++pos;
    return true;
}

using Rep = Clock::Duration::rep;

Rep saturatingSum(Rep a, Rep b) {
    Rep sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both terms have the same sign, so the sign of b alone tells which
    // end was passed.
    return b > 0 ? std::numeric_limits<Rep>::max() : std::numeric_limits<Rep>::min();
}

Clock::Duration saturatingSum(Clock::Duration a, Clock::Duration b) {
    return Clock::Duration(saturatingSum(a.count(), b.count()));
}

// The system clock read without its own conversion, which wraps past 2262.
Clock::TimePoint systemNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return timePointFromUnix(now.tv_sec, now.tv_nsec);
}

} // namespace

Clock::TimePoint saturatingAdd(Clock::TimePoint t, Clock::Duration by) {
    return Clock::TimePoint(saturatingSum(t.time_since_epoch(), by));
}

Clock::Duration saturatingDifference(Clock::TimePoint later, Clock::TimePoint earlier) {
    const Rep a = later.time_since_epoch().count();
    const Rep b = earlier.time_since_epoch().count();
    Rep difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return Clock::Duration(difference);
    return Clock::Duration(a > b ? std::numeric_limits<Rep>::max() : std::numeric_limits<Rep>::min());
}

Clock::TimePoint timePointFromUnix(std::int64_t seconds, std::int64_t nanoseconds) {
    using namespace std::chrono;
    constexpr Rep kPerSecond = duration_cast<Clock::Duration>(std::chrono::seconds(1)).count();
    Rep whole = 0;
    if (__builtin_mul_overflow(seconds, kPerSecond, &whole))
        return seconds > 0 ? Clock::TimePoint::max() : Clock::TimePoint::min();
    // The seconds may fit while the added nanoseconds pass the end, hence the saturating sum.
    // Nanoseconds count forward even from negative seconds: -1 and 500000000 mean half a second
    // before the epoch.
    return Clock::TimePoint(saturatingSum(
        Clock::Duration(whole), duration_cast<Clock::Duration>(std::chrono::nanoseconds(nanoseconds))));
}

Clock::TimePoint Clock::nowUtc() const {
    std::lock_guard lock(mutex_);
    if (fixed_) return fixedUtc_;
    return saturatingAdd(systemNow(), skew_);
}

int Clock::localOffsetMinutes() const {
    {
        std::lock_guard lock(mutex_);
        if (fixed_) return fixedOffsetMinutes_;
    }
    return systemOffsetMinutes(nowUtc());
}

Clock::TimePoint Clock::localNow() const {
    std::unique_lock lock(mutex_);
    if (fixed_) return saturatingAdd(fixedUtc_, std::chrono::minutes(fixedOffsetMinutes_));
    lock.unlock();
    // Read once and used twice, so the offset is the one in force at the very instant it is added
    // to.
    const TimePoint utc = nowUtc();
    return saturatingAdd(utc, std::chrono::minutes(systemOffsetMinutes(utc)));
}

void Clock::setFixed(TimePoint utc, int offsetMinutes) {
    std::lock_guard lock(mutex_);
    fixed_ = true;
    fixedUtc_ = utc;
    fixedOffsetMinutes_ = offsetMinutes;
}

// A fixed clock is moved itself; a system clock keeps running and gathers the steps in its skew,
// so two advances of an hour leave it two hours ahead.
void Clock::advance(Duration by) {
    std::lock_guard lock(mutex_);
    if (fixed_) {
        fixedUtc_ = saturatingAdd(fixedUtc_, by);
    } else {
        skew_ = saturatingSum(skew_, by);
    }
}

// Earlier advances are dropped with the skew: the clock returns to plain system time.
void Clock::useSystem() {
    std::lock_guard lock(mutex_);
    fixed_ = false;
    skew_ = Duration::zero();
}

bool Clock::isFixed() const {
    std::lock_guard lock(mutex_);
    return fixed_;
}

// Fractions are floored away, also before 1970: half a second before the epoch reads
// 1969-12-31T23:59:59Z, not midnight.
std::string formatUtc(Clock::TimePoint utc) {
    using namespace std::chrono;
    // In whole seconds first: days in nanoseconds overflow at the ends of the range.
    const sys_seconds whole = floor<seconds>(utc);
    const auto day = floor<days>(whole);
    const year_month_day date{day};
    const hh_mm_ss time{whole - day};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer;
}

std::optional<Clock::TimePoint> parseUtc(std::string_view text) {
    using namespace std::chrono;
    std::size_t pos = 0;
    const auto y = readDigits(text, pos, 4);
    if (!y || !readChar(text, pos, '-')) return std::nullopt;
    const auto mo = readDigits(text, pos, 2);
    if (!mo || !readChar(text, pos, '-')) return std::nullopt;
    const auto d = readDigits(text, pos, 2);
    if (!d || !readChar(text, pos, 'T')) return std::nullopt;
    const auto h = readDigits(text, pos, 2);
    if (!h || !readChar(text, pos, ':')) return std::nullopt;
    const auto mi = readDigits(text, pos, 2);
    if (!mi || !readChar(text, pos, ':')) return std::nullopt;
    const auto s = readDigits(text, pos, 2);
    if (!s) return std::nullopt;

    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
    // date.ok() refuses days their month lacks, such as 30 February. A leap second, written as 60,
    // is refused too.
    if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;

    Clock::Duration fraction{};
    if (readChar(text, pos, '.')) {
        const std::size_t start = pos;
        long long nanos = 0;
        int scale = 1000000000;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Each digit is worth a tenth of the one before: ".25" adds 200000000, then 50000000.
            // After nine digits scale is 1, and further digits are read past without counting.
            if (scale > 1) {
                scale /= 10;
                nanos += (text[pos] - '0') * static_cast<long long>(scale);
            }
            ++pos;
        }
        if (pos == start) return std::nullopt;
        fraction = duration_cast<Clock::Duration>(nanoseconds(nanos));
    }

    minutes offset{};
    if (!readChar(text, pos, 'Z')) {
        if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) return std::nullopt;
        const int sign = text[pos++] == '-' ? -1 : 1;
        const auto oh = readDigits(text, pos, 2);
        if (!oh || !readChar(text, pos, ':')) return std::nullopt;
        const auto om = readDigits(text, pos, 2);
        if (!om || *oh > 23 || *om > 59) return std::nullopt;
        // Subtracted below, because local time east of UTC is ahead of it: 12:00:00+05:30 becomes
        // 06:30:00Z.
        offset = minutes(sign * (*oh * 60 + *om));
    }
    if (pos != text.size()) return std::nullopt;

    // Counted in seconds, which cannot overflow for four-digit years, then held to what a time
    // point can hold.
    const sys_seconds whole = sys_days{date} + hours{*h} + minutes{*mi} + seconds{*s} - offset;
    // Both limits are rounded inwards to whole seconds, so a value between them converts to clock
    // ticks without overflow.
    const auto first = ceil<seconds>(Clock::TimePoint::min());
    const auto last = floor<seconds>(Clock::TimePoint::max());
    if (whole < first || whole > last) return std::nullopt;
    const Clock::TimePoint base(duration_cast<Clock::Duration>(whole.time_since_epoch()));
    // In the last whole second of the range a fraction may still pass the end, so it is compared
    // with the room left. For a base before 1970 that room saturates at the largest duration,
    // which any fraction fits.
    if (fraction > saturatingDifference(Clock::TimePoint::max(), base)) return std::nullopt;
    return base + fraction;
}

} // namespace eng
