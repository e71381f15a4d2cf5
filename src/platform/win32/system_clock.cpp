#include "platform/win32/system_clock.h"

#include <windows.h>

namespace vlm {

namespace {
LocalTime fromSystemTime(const SYSTEMTIME& st) {
    LocalTime t;
    t.year = st.wYear;
    t.month = st.wMonth;
    t.day = st.wDay;
    t.hour = st.wHour;
    t.minute = st.wMinute;
    t.second = st.wSecond;
    t.millisecond = st.wMilliseconds;
    return t;
}
}  // namespace

LocalTime SystemClock::Local() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return fromSystemTime(st);
}

LocalTime SystemClock::Utc() {
    SYSTEMTIME st;
    GetSystemTime(&st);
    return fromSystemTime(st);
}

std::uint32_t SystemClock::TickCount() { return GetTickCount(); }

std::uint64_t SystemClock::TickCount64() { return GetTickCount64(); }

}  // namespace vlm
