// The calendar patterns of the two multi-running schedules: the weekday grid, and the
// 16-character task codes of the advanced list, with the moments they match and the last
// moment at which they can match at all.
//
// A task code, positions counted from 1: year (1-4, four hyphens for every year), month
// (5-6), day (7-8; 32-38 are Monday-Sunday), hour, minute and second (9-14, each stored
// plus one), task kind (15-16). 00 means every value in each two-digit field. The codes
// are decoded once when a run starts, so that one second's evaluation of a long list is a
// handful of integer comparisons per entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/civil_time.h"
#include "core/scheduling/model.h"

namespace vlm {

inline constexpr int kTaskCodeLength = 16;
// The year field of a code for every year.
inline constexpr std::string_view kEveryYear = "----";
// Day codes from this one on are weekdays: 32 Monday ... 38 Sunday.
inline constexpr int kFirstWeekdayCode = 32;

// The weekday counted Monday = 1 ... Sunday = 7.
int MondayBasedWeekday(const LocalTime& t);

// Whether the grid fires at this second: day, hour and minute marked (or their "every"
// box), and the second is 0.
bool GridMatches(const GeneralGrid& grid, const LocalTime& t);

// One checked entry of the advanced list as Start collects it.
struct AdvancedRunEntry {
    std::string code;  // the 16-character task code
    int settingsNumber = 0;
    friend bool operator==(const AdvancedRunEntry&, const AdvancedRunEntry&) = default;
};

// The fields of a task code as numbers. A field that is not a number counts as 0, which in
// a two-digit field means every value; a year that is not a number matches no year.
struct DecodedCode {
    bool everyYear = true;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, task = 0;
};
DecodedCode DecodeTaskCode(std::string_view code);

// Whether the pattern matches this second.
bool CodeMatches(const DecodedCode& code, const LocalTime& t);

// The last moment (linear local seconds) at which the pattern can match; nullopt for a
// pattern of every year, which can always match again. Dates beyond a month's end run on
// into the next month.
std::optional<std::int64_t> LatestMoment(const DecodedCode& code);

// The first moment (linear local seconds) at or after `from` at which the grid fires, looking
// eight days ahead (the grid repeats weekly); nullopt for an empty grid.
std::optional<std::int64_t> NextGridMoment(const GeneralGrid& grid, std::int64_t from);
// The first moment at or after `from` at which the pattern matches, looking `days` days ahead.
std::optional<std::int64_t> NextCodeMoment(const DecodedCode& code, std::int64_t from, int days);

// True when none of the entries can match at any moment after now (an entry whose latest
// moment is exactly now counts as past).
bool AllEntriesPast(const std::vector<AdvancedRunEntry>& entries, const LocalTime& now);

// The settings-bearing task kinds: each matching entry of them is performed with its own
// settings file.
bool IsSettingsBearing(int task);

// The name of an entry's settings (its settings file without ".txt"): the code, a hyphen
// and the settings number as five digits.
std::string EntrySettingsName(const AdvancedRunEntry& entry);

}  // namespace vlm
