// Helper of bench/soak: reads what a running program holds, as Task Manager shows it.
//   sample CLASS   finds the top-level window of that class and prints, on one line:
//                    the process id;
//                    GDI objects and USER objects (GetGuiResources);
//                    private bytes (PROCESS_MEMORY_COUNTERS_EX.PrivateUsage);
//                    GDI handles in use in the process's GDI handle table (the table the
//                    PEB points to: 65536 entries of 24 bytes, an entry in use has a
//                    nonzero type byte at offset 14), and the windows the process owns
//                    (top-level and child, menus and icons not included): the two counts
//                    that can be read where GetGuiResources is not implemented.
//                  "-" for a figure it cannot read (GetGuiResources answers 0 with
//                  ERROR_CALL_NOT_IMPLEMENTED where it is not implemented); exit 1 when
//                  no such window exists
//   start CLASS ID if the window of that class has an enabled button ID, presses it (as a
//                  click does: WM_COMMAND BN_CLICKED to the window) and prints "started",
//                  else prints "busy"
#include <windows.h>
#include <psapi.h>
#include <winternl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string guiCount(HANDLE process, DWORD which) {
    SetLastError(0);
    const DWORD n = GetGuiResources(process, which);
    if (n == 0 && GetLastError() != 0) return "-";
    return std::to_string(n);
}

std::string privateBytes(HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory) ||
        memory.PrivateUsage == 0)
        return "-";
    return std::to_string(static_cast<unsigned long long>(memory.PrivateUsage));
}

// The handle table the process's PEB points to (64-bit layout).
std::string gdiTableCount(HANDLE process) {
    constexpr size_t kEntries = 0x10000, kEntrySize = 24, kTypeOffset = 14, kPebTableOffset = 0xF8;
    using QueryFn = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<QueryFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return "-";
    ULONG_PTR table = 0;
    const auto* peb = reinterpret_cast<const char*>(basic.PebBaseAddress);
    if (!ReadProcessMemory(process, peb + kPebTableOffset, &table, sizeof table, nullptr) || !table) return "-";
    std::vector<unsigned char> entries(kEntries * kEntrySize);
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(), entries.size(), &read))
        return "-";
    size_t used = 0;
    for (size_t i = 0; i < kEntries; ++i)
        if (entries[i * kEntrySize + kTypeOffset] != 0) ++used;
    return std::to_string(used);
}

struct WindowCount {
    DWORD pid;
    int count;
};

BOOL CALLBACK countChild(HWND window, LPARAM data) {
    auto* c = reinterpret_cast<WindowCount*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == c->pid) ++c->count;
    return TRUE;
}

BOOL CALLBACK countTopLevel(HWND window, LPARAM data) {
    countChild(window, data);
    // EnumChildWindows walks every descendant.
    EnumChildWindows(window, countChild, data);
    return TRUE;
}

int sample(const char* className) {
    HWND window = FindWindowA(className, nullptr);
    if (!window) {
        std::printf("no window\n");
        return 1;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    const std::unique_ptr<void, decltype(&CloseHandle)> owned(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid), &CloseHandle);
    HANDLE process = owned.get();
    if (!process) {
        std::printf("%lu - - - - -\n", pid);
        return 1;
    }
    WindowCount windows{pid, 0};
    EnumWindows(countTopLevel, reinterpret_cast<LPARAM>(&windows));
    std::printf("%lu %s %s %s %s %d\n", pid, guiCount(process, GR_GDIOBJECTS).c_str(),
                guiCount(process, GR_USEROBJECTS).c_str(), privateBytes(process).c_str(),
                gdiTableCount(process).c_str(), windows.count);
    return 0;
}

int start(const char* className, int id) {
    HWND window = FindWindowA(className, nullptr);
    HWND button = window ? GetDlgItem(window, id) : nullptr;
    if (!button) {
        std::printf("no window\n");
        return 1;
    }
    if (!IsWindowEnabled(button)) {
        std::printf("busy\n");
        return 0;
    }
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    std::printf("started\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "sample") == 0) return sample(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "start") == 0) return start(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: bench_soak_helper sample CLASS | start CLASS ID\n");
    return 2;
}
