#include "base/civil_time.h"

namespace vlm {

namespace {
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 for a date with month 1-12 and day 1-31 (Howard Hinnant's method).
std::int64_t daysFromNormalDate(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

std::int64_t DaysFromCivil(int year, int month, int day) {
    // Month overflow first (month 13 -> January of the next year), then the day runs on
    // from the first of that month.
    std::int64_t m0 = static_cast<std::int64_t>(month) - 1;
    std::int64_t y = year + floorDiv(m0, 12);
    int m = static_cast<int>(m0 - floorDiv(m0, 12) * 12) + 1;
    return daysFromNormalDate(y, m, 1) + (static_cast<std::int64_t>(day) - 1);
}

std::int64_t LinearSeconds(int year, int month, int day, int hour, int minute, int second) {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600LL + minute * 60LL + second;
}

std::int64_t LinearSeconds(const LocalTime& t) {
    return LinearSeconds(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

std::int64_t LinearMilliseconds(const LocalTime& t) { return LinearSeconds(t) * 1000 + t.millisecond; }

LocalTime FromLinearSeconds(std::int64_t seconds) {
    std::int64_t days = floorDiv(seconds, 86400);
    std::int64_t rest = seconds - days * 86400;
    // Inverse of daysFromNormalDate.
    std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    LocalTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

LocalTime FromLinearMilliseconds(std::int64_t ms) {
    std::int64_t s = floorDiv(ms, 1000);
    LocalTime t = FromLinearSeconds(s);
    t.millisecond = static_cast<int>(ms - s * 1000);
    return t;
}

int LocalTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday (4).
    std::int64_t d = DaysFromCivil(year, month, day);
    return static_cast<int>(((d % 7) + 7 + 4) % 7);
}

}  // namespace vlm
