// The real probes against Windows (Wine in the test run): plausible figures, not exact ones.
#include <winsock2.h>
#include <windows.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "platform/win32/system_clock.h"
#include "platform/win32/win32_system.h"
#include "core/probes/cpu_usage.h"
#include "core/probes/idle_time.h"
#include "core/probes/net_throughput.h"
#include "core/probes/system_readings.h"
#include "support/process.h"
#include "support/scratch.h"
#include "support/wait.h"

namespace vlm {
namespace {

std::uint64_t fileTime(const FILETIME& f) { return (std::uint64_t{f.dwHighDateTime} << 32) | f.dwLowDateTime; }

// Processor usage over an interval from GetSystemTimes, which counts per processor and
// so is a second opinion on the system-wide counters the probe reads.
class SystemTimesUsage {
public:
    SystemTimesUsage() { take(idle_, busy_); }
    double Percent() {
        std::uint64_t idle, busy;
        take(idle, busy);
        const double dIdle = static_cast<double>(idle - idle_), dAll = static_cast<double>(busy - busy_);
        idle_ = idle;
        busy_ = busy;
        return dAll > 0 ? 100.0 * (1.0 - dIdle / dAll) : 0.0;
    }

private:
    static void take(std::uint64_t& idle, std::uint64_t& all) {
        FILETIME i, k, u;
        GetSystemTimes(&i, &k, &u);
        idle = fileTime(i);
        all = fileTime(k) + fileTime(u);  // kernel time includes the idle time
    }
    std::uint64_t idle_ = 0, busy_ = 0;
};

TEST(Win32Probes, ProcessorUsageFollowsABusyCore) {
    SystemClock clock;
    Win32System system(clock);
    const std::optional<CpuCounters> counters = system.ReadCpuCounters();
    ASSERT_TRUE(counters);
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(counters->processors, static_cast<int>(info.dwNumberOfProcessors));
    EXPECT_GT(counters->system, 1.3e17);  // 100 ns units since 1601: after 2012

    CpuUsage cpu(system);
    cpu.ReadCpuUsage();
    SystemTimesUsage reference;
    Sleep(1000);
    const int quiet = cpu.ReadCpuUsage();
    const double quietReference = reference.Percent();

    std::atomic<bool> stop{false};
    std::thread busy([&] {
        volatile unsigned long long n = 0;
        while (!stop.load(std::memory_order_relaxed)) n = n + 1;
    });
    Sleep(1500);
    const int loaded = cpu.ReadCpuUsage();
    const double loadedReference = reference.Percent();
    stop = true;
    busy.join();

    const double oneCore = 100.0 / counters->processors;
    EXPECT_GE(loaded, oneCore * 0.6) << "quiet " << quiet << ", loaded " << loaded;
    EXPECT_LE(loaded, 100);
    EXPECT_NEAR(loaded, loadedReference, 12);
    EXPECT_NEAR(quiet, quietReference, 12);
}

TEST(Win32Probes, MemoryMatchesGlobalMemoryStatusEx) {
    SystemClock clock;
    Win32System system(clock);
    const MemoryStatus ours = system.ReadMemoryStatus();
    MEMORYSTATUSEX ref{};
    ref.dwLength = sizeof ref;
    ASSERT_TRUE(GlobalMemoryStatusEx(&ref));
    EXPECT_EQ(ours.totalPhys, ref.ullTotalPhys);
    EXPECT_EQ(ours.totalVirtual, ref.ullTotalVirtual);
    const double total = static_cast<double>(ref.ullTotalPhys);
    EXPECT_NEAR(static_cast<double>(ours.availPhys), static_cast<double>(ref.ullAvailPhys), total * 0.03);
    EXPECT_NEAR(ours.memoryLoad, ref.dwMemoryLoad, 3);
    EXPECT_GT(KiloBytes(ours.availPhys), 0u);
}

// The interface table with its 64-bit counters, read directly.
std::vector<MIB_IF_ROW2> interfaceRows() {
    MIB_IF_TABLE2* table = nullptr;
    if (GetIfTable2(&table) != NO_ERROR || !table) return {};
    std::vector<MIB_IF_ROW2> rows(table->Table, table->Table + table->NumEntries);
    FreeMibTable(table);
    return rows;
}

// Sends `bytes` through a TCP connection over 127.0.0.1 and reads them back at the other end.
bool loopbackTransfer(int bytes) {
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return false;
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof addr;
    bool ok = bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(listener, 1) == 0 &&
              getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
    SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ok = ok && connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    SOCKET server = ok ? accept(listener, nullptr, nullptr) : INVALID_SOCKET;
    ok = ok && server != INVALID_SOCKET;
    int received = 0;
    if (ok) {
        std::thread sender([&] {
            std::vector<char> chunk(64 * 1024, 'v');
            for (int sent = 0; sent < bytes;) {
                int n = send(client, chunk.data(), std::min<int>(static_cast<int>(chunk.size()), bytes - sent), 0);
                if (n <= 0) break;
                sent += n;
            }
            shutdown(client, SD_SEND);
        });
        std::vector<char> in(64 * 1024);
        for (int n; (n = recv(server, in.data(), static_cast<int>(in.size()), 0)) > 0;) received += n;
        sender.join();
    }
    closesocket(server);
    closesocket(client);
    closesocket(listener);
    WSACleanup();
    return ok && received == bytes;
}

TEST(Win32Probes, TheInterfaceTableHasEveryRowWithWhatDecidesWhetherItCounts) {
    SystemClock clock;
    Win32System system(clock);
    const std::vector<MIB_IF_ROW2> before = interfaceRows();
    const std::optional<InterfaceTable> ours = system.ReadInterfaces();
    const std::vector<MIB_IF_ROW2> after = interfaceRows();
    ASSERT_TRUE(ours);
    ASSERT_EQ(ours->size(), after.size());
    ASSERT_EQ(before.size(), after.size());
    int loopbacks = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        const InterfaceCounters& o = (*ours)[i];
        const MIB_IF_ROW2& a = after[i];
        EXPECT_EQ(o.id, a.InterfaceLuid.Value);
        EXPECT_EQ(o.up, a.OperStatus == IfOperStatusUp);
        EXPECT_EQ(o.loopback, a.Type == IF_TYPE_SOFTWARE_LOOPBACK);
        EXPECT_EQ(o.filter, a.InterfaceAndOperStatusFlags.FilterInterface != 0);
        EXPECT_LE(before[i].InOctets, o.inOctets);
        EXPECT_LE(o.inOctets, a.InOctets);
        EXPECT_LE(before[i].OutOctets, o.outOctets);
        EXPECT_LE(o.outOctets, a.OutOctets);
        loopbacks += o.loopback && o.up;
    }
    EXPECT_EQ(loopbacks, 1);
}

// The octets received and sent by the interfaces whose traffic counts.
std::pair<double, double> countedOctets(System& system) {
    double in = 0, out = 0;
    for (const InterfaceCounters& r : system.ReadInterfaces().value_or(InterfaceTable{})) {
        if (!CountsTowardsThroughput(r)) continue;
        in += static_cast<double>(r.inOctets);
        out += static_cast<double>(r.outOctets);
    }
    return {in, out};
}

TEST(Win32Probes, TheNetworkFigureSumsTheAdaptersButNotTheLoopback) {
    SystemClock clock;
    Win32System system(clock);
    const auto loopback = [] {
        for (const MIB_IF_ROW2& r : interfaceRows())
            if (r.Type == IF_TYPE_SOFTWARE_LOOPBACK) return r;
        return MIB_IF_ROW2{};
    };
    ClassGetNet net(system);
    const auto outerBefore = countedOctets(system);
    double up = 0;
    net.GetDownload(up);
    const auto innerBefore = countedOctets(system);
    const MIB_IF_ROW2 loopbackBefore = loopback();
    constexpr int kBytes = 4 << 20;
    ASSERT_TRUE(loopbackTransfer(kBytes));
    const MIB_IF_ROW2 loopbackAfter = loopback();
    const auto innerAfter = countedOctets(system);
    const double down = net.GetDownload(up);
    const auto outerAfter = countedOctets(system);

    // The transfer moved the loopback's counters...
    EXPECT_GE(loopbackAfter.InOctets - loopbackBefore.InOctets, static_cast<ULONG64>(kBytes));
    EXPECT_GE(loopbackAfter.OutOctets - loopbackBefore.OutOctets, static_cast<ULONG64>(kBytes));
    // ...but the figure is the adapters' traffic around it (with half a kilobyte of rounding),
    // which on a quiet test machine is far below the 4 MB that went through the loopback.
    EXPECT_GE(down * 1024, innerAfter.first - innerBefore.first - 512);
    EXPECT_LE(down * 1024, outerAfter.first - outerBefore.first + 512);
    EXPECT_GE(up * 1024, innerAfter.second - innerBefore.second - 512);
    EXPECT_LE(up * 1024, outerAfter.second - outerBefore.second + 512);
    EXPECT_LT(down, kBytes / 1024) << "loopback traffic is not counted";
}

TEST(Win32Probes, AStartedProcessIsListedUnderItsExecutableName) {
    // A copy of this test program under a name of its own, started suspended: it never runs.
    const std::string folder = test::NewScratchFolder("probes");
    const std::string name = "vlm-probe-" + std::to_string(GetCurrentProcessId()) + ".exe";
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    ASSERT_TRUE(CopyFileA(self, (folder + name).c_str(), FALSE));
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string cmd = "\"" + folder + name + "\"";
    ASSERT_TRUE(CreateProcessA((folder + name).c_str(), cmd.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                               folder.c_str(), &si, &pi));
    SystemClock clock;
    Win32System system(clock);
    const std::vector<ProcessEntry> running = system.ListProcesses();
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    EXPECT_NE(std::find(running.begin(), running.end(), ProcessEntry{pi.dwProcessId, name}), running.end());
    EXPECT_TRUE(HasProcessNamed(running, name));
    EXPECT_FALSE(HasProcessNamed(system.ListProcesses(), name));
}

LRESULT CALLBACK plainWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

TEST(Win32Probes, IdleTimeCountsFromCreationUntilInputArrives) {
    SystemClock clock;
    Win32System system(clock);
    ASSERT_TRUE(system.LastInputTick());
    ClassGetIdleTime probe(system, clock);
    EXPECT_EQ(probe.GetIdleTime(), 0);
    EXPECT_TRUE(test::Poll([&] { return probe.GetIdleTime().value_or(0) >= 2; }, 10000));

    // A key pressed in a window of our own is input: the count starts again.
    WNDCLASSA wc{};
    wc.lpfnWndProc = plainWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VlmProbeInputWindow";
    RegisterClassA(&wc);
    HWND w = CreateWindowA(wc.lpszClassName, "probe input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                           nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(w);
    SetForegroundWindow(w);
    INPUT keys[2]{};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_SHIFT;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    EXPECT_TRUE(test::WaitFor([&] { return probe.GetIdleTime() == 0; }, 5000)) << probe.GetIdleTime().value_or(-1);
    DestroyWindow(w);
    UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

}  // namespace
}  // namespace vlm
