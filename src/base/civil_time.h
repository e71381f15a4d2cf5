// Calendar arithmetic on local civil time, independent of any platform clock.
//
// Dates are normalised the way the schedules need it: a day beyond the month's end runs on
// into the next month (31 April is 1 May), month 13 is January of the next year.
#pragma once

#include <cstdint>

namespace vlm {

struct LocalTime {
    int year = 1970, month = 1, day = 1;   // month 1-12, day 1-31
    int hour = 0, minute = 0, second = 0;  // 0-23, 0-59, 0-59
    int millisecond = 0;                   // 0-999
    // 0 Sunday ... 6 Saturday, derived from the date.
    int DayOfWeek() const;
    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// Days since 1970-01-01 of a proleptic Gregorian date; month and day may lie outside their
// usual ranges and are normalised (month first, then day).
std::int64_t DaysFromCivil(int year, int month, int day);

// Whole seconds of local time on a linear scale (days * 86400 + time of day). Differences
// are plain seconds of the civil clock.
std::int64_t LinearSeconds(const LocalTime& t);
std::int64_t LinearMilliseconds(const LocalTime& t);
// The same scale for a date and time whose month and day may need normalising.
std::int64_t LinearSeconds(int year, int month, int day, int hour, int minute, int second);

LocalTime FromLinearSeconds(std::int64_t seconds);
LocalTime FromLinearMilliseconds(std::int64_t ms);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

}  // namespace vlm
