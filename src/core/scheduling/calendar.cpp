#include "core/scheduling/calendar.h"

#include <algorithm>

#include "core/config/config_store.h"

namespace vlm {

namespace {

// The digits at [pos, pos + width) as a number; anything else (a blank, a sign, a missing
// character) gives nullopt.
std::optional<int> digitsAt(std::string_view code, size_t pos, size_t width) {
    if (pos + width > code.size()) return std::nullopt;
    int value = 0;
    for (size_t i = pos; i < pos + width; ++i) {
        if (code[i] < '0' || code[i] > '9') return std::nullopt;
        value = value * 10 + (code[i] - '0');
    }
    return value;
}

// Monday = 1 ... Sunday = 7 of a day counted from 1970-01-01, which was a Thursday.
int weekdayOfDay(std::int64_t day) { return static_cast<int>(((day % 7) + 7 + 3) % 7) + 1; }

}  // namespace

int MondayBasedWeekday(const LocalTime& t) {
    const int sundayBased = t.DayOfWeek();
    return sundayBased == 0 ? 7 : sundayBased;
}

bool GridMatches(const GeneralGrid& grid, const LocalTime& t) {
    return (grid[kGridDaily] || grid[static_cast<size_t>(MondayBasedWeekday(t))]) &&
           (grid[kGridHourly] || grid[static_cast<size_t>(kGridFirstHour + t.hour)]) &&
           (grid[kGridMinutely] || grid[static_cast<size_t>(kGridFirstMinute + t.minute)]) && t.second == 0;
}

DecodedCode DecodeTaskCode(std::string_view code) {
    DecodedCode d;
    d.everyYear = code.substr(0, 4) == kEveryYear;
    if (!d.everyYear) d.year = digitsAt(code, 0, 4).value_or(0);
    int* fields[] = {&d.month, &d.day, &d.hour, &d.minute, &d.second, &d.task};
    for (size_t i = 0; i < 6; ++i) *fields[i] = digitsAt(code, 4 + 2 * i, 2).value_or(0);
    return d;
}

bool CodeMatches(const DecodedCode& c, const LocalTime& t) {
    if (!c.everyYear && c.year != t.year) return false;
    if (c.month != 0 && c.month != t.month) return false;
    if (c.day != 0 && c.day != t.day && c.day - 31 != MondayBasedWeekday(t)) return false;
    if (c.hour != 0 && c.hour - 1 != t.hour) return false;
    if (c.minute != 0 && c.minute - 1 != t.minute) return false;
    return c.second == 0 || c.second - 1 == t.second;
}

std::optional<std::int64_t> LatestMoment(const DecodedCode& c) {
    if (c.everyYear) return std::nullopt;
    const int month = c.month == 0 ? 12 : c.month;
    // Day 0 of the next month is the month's last day.
    const std::int64_t lastOfMonth = DaysFromCivil(c.year, month + 1, 0);
    std::int64_t day;
    if (c.day == 0) {
        day = lastOfMonth;
    } else if (c.day >= kFirstWeekdayCode && c.day < kFirstWeekdayCode + 7) {
        const int wanted = c.day - 31;
        day = lastOfMonth - (weekdayOfDay(lastOfMonth) - wanted + 7) % 7;
    } else {
        day = DaysFromCivil(c.year, month, c.day);
    }
    const int h = c.hour == 0 ? 23 : c.hour - 1;
    const int n = c.minute == 0 ? 59 : c.minute - 1;
    const int s = c.second == 0 ? 59 : c.second - 1;
    return day * 86400 + h * 3600LL + n * 60LL + s;
}

std::optional<std::int64_t> NextGridMoment(const GeneralGrid& grid, std::int64_t from) {
    // The grid fires on second 0 only: minute by minute from the first whole minute.
    std::int64_t m = (from % 60 == 0) ? from : from + (60 - ((from % 60) + 60) % 60);
    for (int i = 0; i <= 8 * 1440; ++i, m += 60)
        if (GridMatches(grid, FromLinearSeconds(m))) return m;
    return std::nullopt;
}

std::optional<std::int64_t> NextCodeMoment(const DecodedCode& c, std::int64_t from, int days) {
    const std::int64_t firstDay = from >= 0 ? from / 86400 : -((-from + 86399) / 86400);
    const std::optional<std::int64_t> latest = LatestMoment(c);
    for (std::int64_t d = firstDay; d <= firstDay + days; ++d) {
        if (latest && d * 86400 > *latest) return std::nullopt;
        // The date first (any time of the day), then the first matching time not before `from`.
        LocalTime t = FromLinearSeconds(d * 86400);
        DecodedCode date = c;
        date.hour = date.minute = date.second = 0;
        if (!CodeMatches(date, t)) continue;
        for (int h = 0; h < 24; ++h) {
            if (c.hour != 0 && c.hour - 1 != h) continue;
            for (int n = 0; n < 60; ++n) {
                if (c.minute != 0 && c.minute - 1 != n) continue;
                const std::int64_t base = d * 86400 + h * 3600LL + n * 60LL;
                if (base + 59 < from) continue;
                for (int sec = 0; sec < 60; ++sec)
                    if ((c.second == 0 || c.second - 1 == sec) && base + sec >= from) return base + sec;
            }
        }
    }
    return std::nullopt;
}

bool AllEntriesPast(const std::vector<AdvancedRunEntry>& entries, const LocalTime& now) {
    const std::int64_t current = LinearSeconds(now);
    return std::none_of(entries.begin(), entries.end(), [&](const AdvancedRunEntry& e) {
        const std::optional<std::int64_t> latest = LatestMoment(DecodeTaskCode(e.code));
        return !latest || *latest > current;
    });
}

bool IsSettingsBearing(int task) {
    using T = TaskKind;
    return task == static_cast<int>(T::Lock) || task == static_cast<int>(T::CloseProgram) ||
           task == static_cast<int>(T::OpenFile) || task == static_cast<int>(T::Reminder);
}

std::string EntrySettingsName(const AdvancedRunEntry& entry) {
    return entry.code + "-" + PadNumber(entry.settingsNumber, 5);
}

}  // namespace vlm
