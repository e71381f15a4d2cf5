#include "base/civil_time.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

LocalTime date(int y, int m, int d) { return FromLinearSeconds(DaysFromCivil(y, m, d) * 86400); }

TEST(CivilTime, NormalisesDayAndMonthOverflow) {
    struct Case {
        int y, m, d;
        int ey, em, ed;
    } cases[] = {
        {2026, 4, 31, 2026, 5, 1},                               // 31 April is 1 May
        {2026, 13, 15, 2027, 1, 15},                             // month 13 is January of the next year
        {2026, 12, 32, 2027, 1, 1},  {2026, 2, 29, 2026, 3, 1},  // not a leap year
        {2028, 2, 29, 2028, 2, 29},                              // leap year
        {2028, 2, 31, 2028, 3, 2},   {2100, 2, 29, 2100, 3, 1},  // century, not leap
        {2000, 2, 29, 2000, 2, 29},                              // 400-year rule
        {2026, 13, 31, 2027, 1, 31}, {2026, 0, 1, 2025, 12, 1},
    };
    for (const auto& c : cases) {
        LocalTime t = date(c.y, c.m, c.d);
        EXPECT_EQ(t.year, c.ey) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(t.month, c.em) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(t.day, c.ed) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(CivilTime, LinearSecondsRoundTripAndWeekday) {
    LocalTime t{2026, 12, 15, 23, 59, 59, 250};
    EXPECT_EQ(FromLinearMilliseconds(LinearMilliseconds(t)), t);
    EXPECT_EQ(t.DayOfWeek(), 2);                        // a Tuesday
    EXPECT_EQ((LocalTime{1970, 1, 1}).DayOfWeek(), 4);  // a Thursday
    EXPECT_EQ((LocalTime{2024, 2, 29}).DayOfWeek(), 4);
    EXPECT_EQ(LinearSeconds(2027, 1, 1, 0, 0, 0) - LinearSeconds(2026, 12, 31, 23, 59, 59), 1);
    EXPECT_EQ(FromLinearMilliseconds(-1).year, 1969);
    EXPECT_EQ(DaysInMonth(2028, 2), 29);
    EXPECT_EQ(DaysInMonth(2026, 4), 30);
}

}  // namespace
}  // namespace vlm
