#include "engine/core/clock.h"

#include <cstdio>
#include <ctime>

namespace eng {
namespace {

int systemOffsetMinutes(Clock::TimePoint at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

// Reads exactly `width` digits at text[pos], advancing pos.
std::optional<int> readDigits(std::string_view text, std::size_t& pos, std::size_t width) {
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

bool readChar(std::string_view text, std::size_t& pos, char expected) {
    if (pos >= text.size() || text[pos] != expected) return false;
    ++pos;
    return true;
}

} // namespace

Clock::TimePoint Clock::nowUtc() const {
    std::lock_guard lock(mutex_);
    if (fixed_) return fixedUtc_;
    return std::chrono::system_clock::now() + skew_;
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
    if (fixed_) return fixedUtc_ + std::chrono::minutes(fixedOffsetMinutes_);
    lock.unlock();
    const TimePoint utc = nowUtc();
    return utc + std::chrono::minutes(systemOffsetMinutes(utc));
}

void Clock::setFixed(TimePoint utc, int offsetMinutes) {
    std::lock_guard lock(mutex_);
    fixed_ = true;
    fixedUtc_ = utc;
    fixedOffsetMinutes_ = offsetMinutes;
}

void Clock::advance(Duration by) {
    std::lock_guard lock(mutex_);
    if (fixed_) {
        fixedUtc_ += by;
    } else {
        skew_ += by;
    }
}

void Clock::useSystem() {
    std::lock_guard lock(mutex_);
    fixed_ = false;
    skew_ = Duration::zero();
}

bool Clock::isFixed() const {
    std::lock_guard lock(mutex_);
    return fixed_;
}

std::string formatUtc(Clock::TimePoint utc) {
    using namespace std::chrono;
    const auto day = floor<days>(utc);
    const year_month_day date{day};
    const hh_mm_ss time{floor<seconds>(utc - day)};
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
    if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;

    Clock::Duration fraction{};
    if (readChar(text, pos, '.')) {
        const std::size_t start = pos;
        long long nanos = 0;
        int scale = 1000000000;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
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
        offset = minutes(sign * (*oh * 60 + *om));
    }
    if (pos != text.size()) return std::nullopt;

    const sys_seconds whole = sys_days{date} + hours{*h} + minutes{*mi} + seconds{*s};
    return Clock::TimePoint(whole - offset) + fraction;
}

} // namespace eng
