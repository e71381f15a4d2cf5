// Win32System: readings of processes, input, processor, network and memory.
#include <winsock2.h>
#include <windows.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/win32/win32_system.h"
#include "platform/win32/scoped.h"

namespace vlm {

std::vector<ProcessEntry> Win32System::ListProcesses() {
    std::vector<ProcessEntry> list;
    ScopedFile snap(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snap || !snap.get()) return list;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL ok = Process32First(snap.get(), &entry); ok; ok = Process32Next(snap.get(), &entry))
        list.push_back({entry.th32ProcessID, entry.szExeFile});
    return list;
}

std::string Win32System::ForegroundWindowTitle(WindowHandle own) {
    HWND w = GetForegroundWindow();
    if (!w || reinterpret_cast<WindowHandle>(w) == own) return {};
    char title[255];
    int n = GetWindowTextA(w, title, sizeof title);
    return n > 0 ? std::string(title, static_cast<size_t>(n)) : std::string();
}

std::optional<std::uint32_t> Win32System::LastInputTick() {
    LASTINPUTINFO info{sizeof info, 0};
    if (!GetLastInputInfo(&info)) return std::nullopt;
    return info.dwTime;
}

namespace {

// The x64 layouts of the three blocks read (offsets in bytes).
static_assert(sizeof(SYSTEM_BASIC_INFORMATION) == 64, "basic information block");
static_assert(offsetof(SYSTEM_BASIC_INFORMATION, NumberOfProcessors) == 56, "processor count");
static_assert(offsetof(SYSTEM_PERFORMANCE_INFORMATION, IdleTime) == 0, "idle time");
static_assert(sizeof(SYSTEM_TIMEOFDAY_INFORMATION) == 48, "time-of-day block");
static_assert(offsetof(SYSTEM_TIMEOFDAY_INFORMATION, CurrentTime) == 8, "current system time");

// 312 bytes is the performance block every NT version fills; later versions have grown it
// and may ask for more.
constexpr ULONG kPerformanceBlock = 312;
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

using QueryFn = NTSTATUS(WINAPI*)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);

QueryFn queryFunction() {
    static const QueryFn fn = reinterpret_cast<QueryFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    return fn;
}

// One information block of at least `size` bytes, 8-byte aligned; retried once with the
// size the system asks for when it wants another length. Empty when the query failed.
std::vector<std::uint64_t> queryBlock(QueryFn query, int infoClass, ULONG size) {
    std::vector<std::uint64_t> block((size + 7) / 8);
    ULONG needed = 0;
    auto cls = static_cast<SYSTEM_INFORMATION_CLASS>(infoClass);
    NTSTATUS status = query(cls, block.data(), size, &needed);
    if (status == kInfoLengthMismatch && needed > size) {
        block.assign((needed + 7) / 8, 0);
        status = query(cls, block.data(), needed, &needed);
    }
    if (status != 0) block.clear();
    return block;
}

double quadPart(const LARGE_INTEGER& v) {
    // Both halves unsigned: high * 2^32 + low.
    return static_cast<double>(static_cast<std::uint32_t>(v.HighPart)) * 4294967296.0 + static_cast<double>(v.LowPart);
}

}  // namespace

std::optional<CpuCounters> Win32System::ReadCpuCounters() {
    QueryFn query = queryFunction();
    if (!query) return std::nullopt;
    const auto basic = queryBlock(query, 0, sizeof(SYSTEM_BASIC_INFORMATION));
    const auto performance = queryBlock(query, 2, kPerformanceBlock);
    const auto timeOfDay = queryBlock(query, 3, sizeof(SYSTEM_TIMEOFDAY_INFORMATION));
    if (basic.empty() || performance.empty() || timeOfDay.empty()) return std::nullopt;

    CpuCounters c;
    c.idle = quadPart(reinterpret_cast<const SYSTEM_PERFORMANCE_INFORMATION*>(performance.data())->IdleTime);
    c.system = quadPart(reinterpret_cast<const SYSTEM_TIMEOFDAY_INFORMATION*>(timeOfDay.data())->CurrentTime);
    c.processors =
        static_cast<unsigned char>(reinterpret_cast<const SYSTEM_BASIC_INFORMATION*>(basic.data())->NumberOfProcessors);
    return c;
}

namespace {
struct MibTableFree {
    void operator()(MIB_IF_TABLE2* table) const { FreeMibTable(table); }
};
}  // namespace

std::optional<InterfaceTable> Win32System::ReadInterfaces() {
    MIB_IF_TABLE2* raw = nullptr;
    if (GetIfTable2(&raw) != NO_ERROR || !raw) return std::nullopt;
    const std::unique_ptr<MIB_IF_TABLE2, MibTableFree> table(raw);
    InterfaceTable rows;
    rows.reserve(table->NumEntries);
    for (ULONG i = 0; i < table->NumEntries; ++i) {
        const MIB_IF_ROW2& r = table->Table[i];
        rows.push_back({r.InterfaceLuid.Value, r.InOctets, r.OutOctets, r.OperStatus == IfOperStatusUp,
                        r.Type == IF_TYPE_SOFTWARE_LOOPBACK, r.InterfaceAndOperStatusFlags.FilterInterface != 0});
    }
    return rows;
}

MemoryStatus Win32System::ReadMemoryStatus() {
    MEMORYSTATUSEX ms{};
    ms.dwLength = sizeof ms;
    MemoryStatus s;
    if (!GlobalMemoryStatusEx(&ms)) return s;
    s.memoryLoad = ms.dwMemoryLoad;
    s.totalPhys = ms.ullTotalPhys;
    s.availPhys = ms.ullAvailPhys;
    s.totalVirtual = ms.ullTotalVirtual;
    s.availVirtual = ms.ullAvailVirtual;
    return s;
}

}  // namespace vlm
