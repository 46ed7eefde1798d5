/*
 * Supplies calendar times either from the system's real-time clock or from a stored value that
 * callers set and move. The switch and the value share one mutex, so a reader on another thread
 * never sees one without the other. UtcNow bypasses both.
 */
#include "platform/services/Clock.h"

#include <ctime>
#include <mutex>

namespace bt {
namespace {

struct ClockState {
    std::mutex mutex;  // the store's writer thread may stamp times too
    bool fixed = false;
    DateTime now;
};

ClockState& State() {
    static ClockState state;
    return state;
}

DateTime FromCalendar(const std::tm& tm, long nanoseconds) {
    // A leap second (tm_sec 60) reads as the last second of its minute.
    int second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    // tm counts years from 1900 and months from 0. Nanoseconds become milliseconds: 250,000,000 /
    // 1e6 = 250. Parts that FromParts turns down give a default DateTime.
    auto value = DateTime::FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                     tm.tm_min, second, static_cast<double>(nanoseconds) / 1e6);
    return value ? *value : DateTime();
}

}  // namespace

DateTime Clock::Now() {
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (s.fixed) return s.now;
    }
    // The lock is already released here; real time needs none of the shared state.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    return FromCalendar(tm, ts.tv_nsec);
}

DateTime Clock::UtcNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    gmtime_r(&ts.tv_sec, &tm);
    return FromCalendar(tm, ts.tv_nsec);
}

void Clock::SetFixed(DateTime now) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.fixed = true;
    s.now = now;
}

void Clock::Advance(double seconds) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.fixed) s.now = s.now.AddSeconds(seconds);
}

void Clock::UseRealTime() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.fixed = false;
}

bool Clock::IsFixed() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.fixed;
}

}  // namespace bt
