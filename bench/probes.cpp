// Velmora's processor and network readings once a second, each printed beside the raw
// kernel counters read at the same moment, so that bench/probes can compute the same
// figures independently.
//
// Usage: bench_probes <seconds> <folder of /proc as a Windows path, e.g. P:\>
//
// Output lines (stdout, flushed once a second):
//   R <counted: 1 when the program's network figure includes it> <alias>   the interface table
//   S <second> <cpu %> <download KB> <upload KB> <loopback download KB> <loopback upload KB>
//     <milliseconds since the start at the processor reading>
//   B, C <the "cpu" line of /proc/stat> read just before and just after the processor probe
//   E, D <the interface lines of /proc/net/dev> read just before and just after the network
//        probes
// The S line follows the kernel counters of its sample.
// Sample 0 only primes the probes (their first reading compares with zeros).
#include <winsock2.h>
#include <windows.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/system_clock.h"
#include "platform/win32/win32_system.h"
#include "core/probes/cpu_usage.h"
#include "core/probes/net_throughput.h"

using namespace vlm;

namespace {

// The interface's alias ("eth0", "Wi-Fi"), as /proc/net/dev names it under Wine.
std::string alias(std::uint64_t luid) {
    NET_LUID id;
    id.Value = luid;
    wchar_t name[IF_MAX_STRING_SIZE + 1];
    char b[4 * (IF_MAX_STRING_SIZE + 1)];
    if (ConvertInterfaceLuidToAlias(&id, name, IF_MAX_STRING_SIZE + 1) != NO_ERROR) return "?";
    const int n = WideCharToMultiByte(CP_UTF8, 0, name, -1, b, sizeof b, nullptr, nullptr);
    return n > 0 ? std::string(b) : std::string("?");
}

// The real system, except that its interface table is the loopback row alone, passed off
// as an ordinary adapter so that the probe counts it: loopback traffic is the only traffic
// the bench can make, and the program's own figure leaves the loopback out.
class LoopbackSystem : public Win32System {
public:
    using Win32System::Win32System;
    std::optional<InterfaceTable> ReadInterfaces() override {
        std::optional<InterfaceTable> rows = Win32System::ReadInterfaces();
        if (!rows) return rows;
        InterfaceTable loopback;
        for (InterfaceCounters r : *rows) {
            if (!r.loopback) continue;
            r.loopback = false;
            loopback.push_back(r);
        }
        return loopback;
    }
};

std::string readFile(const std::string& path) {
    HANDLE f =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return {};
    std::string data;
    char chunk[8192];
    DWORD got = 0;
    while (ReadFile(f, chunk, sizeof chunk, &got, nullptr) && got) data.append(chunk, got);
    CloseHandle(f);
    return data;
}

std::string procStat(const std::string& proc) {
    const std::string stat = readFile(proc + "stat");
    return stat.substr(0, stat.find('\n'));
}

// The interface lines of /proc/net/dev.
std::vector<std::string> procNetDev(const std::string& proc) {
    const std::string dev = readFile(proc + "net\\dev");
    std::vector<std::string> lines;
    size_t pos = 0;
    for (int line = 0; pos < dev.size(); ++line) {
        size_t end = dev.find('\n', pos);
        if (end == std::string::npos) end = dev.size();
        if (line >= 2) lines.push_back(dev.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

std::string text(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f", v);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    std::string proc = argc > 2 ? argv[2] : "P:\\";
    if (proc.back() != '\\') proc += '\\';

    SystemClock clock;
    Win32System system(clock);
    for (const InterfaceCounters& r : system.ReadInterfaces().value_or(InterfaceTable{}))
        std::printf("R %d %s\n", CountsTowardsThroughput(r) ? 1 : 0, alias(r.id).c_str());

    LoopbackSystem loopback(clock);
    CpuUsage cpu(system);
    ClassGetNet net(system);
    ClassGetNet loopbackNet(loopback);

    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (int i = 0; i <= seconds; ++i) {
        // Sample i at start + i seconds.
        for (;;) {
            QueryPerformanceCounter(&now);
            const double ms = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart;
            if (ms >= i * 1000.0) break;
            Sleep(static_cast<DWORD>(i * 1000.0 - ms > 2 ? i * 1000.0 - ms - 1 : 0));
        }
        // Each probe between two reads of its kernel counters: a busy machine can delay
        // any step, and the pair shows how far apart the reads were.
        const std::string statBefore = procStat(proc);
        QueryPerformanceCounter(&now);
        const int usage = cpu.ReadCpuUsage();
        const double atMs = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart;
        const std::string statAfter = procStat(proc);
        const std::vector<std::string> devBefore = procNetDev(proc);
        double up = 0, loopbackUp = 0;
        const double down = net.GetDownload(up);
        const double loopbackDown = loopbackNet.GetDownload(loopbackUp);
        const std::vector<std::string> devAfter = procNetDev(proc);
        std::printf("B %s\nC %s\n", statBefore.c_str(), statAfter.c_str());
        for (const auto& line : devBefore) std::printf("E %s\n", line.c_str());
        for (const auto& line : devAfter) std::printf("D %s\n", line.c_str());
        std::printf("S %d %d %s %s %s %s %.3f\n", i, usage, text(down).c_str(), text(up).c_str(),
                    text(loopbackDown).c_str(), text(loopbackUp).c_str(), atMs);
        std::fflush(stdout);
    }
    return 0;
}
