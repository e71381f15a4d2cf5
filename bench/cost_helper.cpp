// Helper of bench/cost, one of two jobs:
//   shown CLASS [timeout s]  prints "ready", then waits until a top-level window of that class
//                            is visible and prints that moment in milliseconds since 1970 (the
//                            clock of `date +%s%3N`); polls every 5 ms; "timeout" and exit 1
//                            when none showed in time (default 30 s)
//   keep                     holds one hidden window and waits: Wine closes its virtual
//                            desktop when the last window goes, and reopening it between two
//                            measured programs would count its start-up against the second
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long long unixMilliseconds() {
    FILETIME ft;
    GetSystemTimePreciseAsFileTime(&ft);
    const unsigned long long ticks = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return static_cast<long long>((ticks - 116444736000000000ULL) / 10000);
}

int waitShown(const char* className, int timeoutSeconds) {
    std::printf("ready\n");
    std::fflush(stdout);
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < static_cast<ULONGLONG>(timeoutSeconds) * 1000) {
        HWND window = FindWindowA(className, nullptr);
        if (window && IsWindowVisible(window)) {
            std::printf("%lld\n", unixMilliseconds());
            std::fflush(stdout);
            return 0;
        }
        Sleep(5);
    }
    std::printf("timeout\n");
    return 1;
}

int keep() {
    HWND window = CreateWindowExA(0, "STATIC", "bench keeper", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) return 1;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "shown") == 0) return waitShown(argv[2], argc > 3 ? std::atoi(argv[3]) : 30);
    if (argc >= 2 && std::strcmp(argv[1], "keep") == 0) return keep();
    std::fprintf(stderr, "usage: bench_cost_helper shown CLASS [timeout s] | keep\n");
    return 2;
}
