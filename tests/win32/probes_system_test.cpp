// The real probes against Windows (Wine in the test run): plausible figures, not exact ones.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "platform/win32/system_clock.h"
#include "platform/win32/win32_system.h"
#include "probes/cpu_usage.h"
#include "probes/idle_time.h"
#include "probes/system_readings.h"
#include "support/process.h"
#include "support/scratch.h"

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

std::vector<MIB_IFROW> interfaceRows() {
    ULONG size = 0;
    GetIfTable(nullptr, &size, TRUE);
    std::vector<std::uint64_t> buffer((size + 7) / 8 + 1);
    size = static_cast<ULONG>(buffer.size() * 8);
    if (GetIfTable(reinterpret_cast<MIB_IFTABLE*>(buffer.data()), &size, TRUE) != NO_ERROR) return {};
    const auto* t = reinterpret_cast<const MIB_IFTABLE*>(buffer.data());
    return {t->table, t->table + t->dwNumEntries};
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

TEST(Win32Probes, LoopbackTrafficMovesTheCountersOfSomeInterface) {
    const std::vector<MIB_IFROW> before = interfaceRows();
    ASSERT_FALSE(before.empty());
    constexpr int kBytes = 4 << 20;
    ASSERT_TRUE(loopbackTransfer(kBytes));
    const std::vector<MIB_IFROW> after = interfaceRows();
    ASSERT_EQ(after.size(), before.size());
    bool moved = false;
    for (size_t i = 0; i < after.size(); ++i) {
        const std::uint32_t in = after[i].dwInOctets - before[i].dwInOctets;  // wraps like the counters
        const std::uint32_t out = after[i].dwOutOctets - before[i].dwOutOctets;
        moved = moved || (in >= kBytes && out >= kBytes);
    }
    EXPECT_TRUE(moved);
}

TEST(Win32Probes, TheNetworkReadingIsTheLastRowOfTheInterfaceTable) {
    SystemClock clock;
    Win32System system(clock);
    // The last row may be any adapter; ours must lie between two readings of it around it.
    const std::vector<MIB_IFROW> before = interfaceRows();
    const std::optional<InterfaceCounters> ours = system.ReadLastInterface();
    const std::vector<MIB_IFROW> after = interfaceRows();
    ASSERT_TRUE(ours);
    ASSERT_FALSE(before.empty());
    const MIB_IFROW& b = before.back();
    const MIB_IFROW& a = after.back();
    EXPECT_EQ(ours->physicalAddressLength, static_cast<long>(a.dwPhysAddrLen));
    EXPECT_LE(ours->inOctets - b.dwInOctets, a.dwInOctets - b.dwInOctets);
    EXPECT_LE(ours->outOctets - b.dwOutOctets, a.dwOutOctets - b.dwOutOctets);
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
    Sleep(2100);
    const std::optional<long long> idle = probe.GetIdleTime();
    ASSERT_TRUE(idle);
    EXPECT_GE(*idle, 2);

    // A key pressed in a window of our own is input: the count starts again.
    WNDCLASSA wc{};
    wc.lpfnWndProc = plainWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VlmProbeInputWindow";
    RegisterClassA(&wc);
    HWND w = CreateWindowA(wc.lpszClassName, "probe input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                           nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(w);
    SetForegroundWindow(w);
    INPUT keys[2]{};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_SHIFT;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    MSG msg;
    for (int i = 0; i < 10; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(20);
    }
    EXPECT_EQ(probe.GetIdleTime(), 0);
    DestroyWindow(w);
    UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

}  // namespace
}  // namespace vlm
