// Win32System: readings of processes, input, processor, network and memory.
#include <windows.h>
#include <tlhelp32.h>

#include "platform/win32/win32_system.h"

namespace vlm {

std::vector<ProcessEntry> Win32System::ListProcesses() {
    std::vector<ProcessEntry> list;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE || !snap) return list;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL ok = Process32First(snap, &entry); ok; ok = Process32Next(snap, &entry))
        list.push_back({entry.th32ProcessID, entry.szExeFile});
    CloseHandle(snap);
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

std::optional<CpuCounters> Win32System::ReadCpuCounters() { return std::nullopt; }

std::optional<InterfaceCounters> Win32System::ReadLastInterface() { return std::nullopt; }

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
