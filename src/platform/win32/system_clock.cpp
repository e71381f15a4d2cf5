#include "platform/win32/system_clock.h"

#include <windows.h>

namespace vlm {

LocalTime FromSystemTime(const SYSTEMTIME& st) {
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

SYSTEMTIME ToSystemTime(const LocalTime& t) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(t.year);
    st.wMonth = static_cast<WORD>(t.month);
    st.wDay = static_cast<WORD>(t.day);
    st.wHour = static_cast<WORD>(t.hour);
    st.wMinute = static_cast<WORD>(t.minute);
    st.wSecond = static_cast<WORD>(t.second);
    st.wMilliseconds = static_cast<WORD>(t.millisecond);
    return st;
}

LocalTime SystemClock::Local() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return FromSystemTime(st);
}

LocalTime SystemClock::Utc() {
    SYSTEMTIME st;
    GetSystemTime(&st);
    return FromSystemTime(st);
}

std::uint32_t SystemClock::TickCount() { return GetTickCount(); }

std::uint64_t SystemClock::TickCount64() { return GetTickCount64(); }

}  // namespace vlm
