// Win32System: power actions, windows and processes, dial-up, monitor, keys, clock,
// memory release and CD doors.
#include <windows.h>
#include <mmsystem.h>
#include <powrprof.h>
#include <ras.h>
#include <tlhelp32.h>

#include <cstdio>
#include <vector>

#include "base/errors.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/scoped.h"
#include "platform/win32/system_clock.h"
#include "platform/win32/win_error.h"

namespace vlm {

bool DryRunLog::Append(const std::string& text) {
    std::string line = action::LogLine(clock_.Local(), text) + "\r\n";
    bool ok = false;
    {
        ScopedFile f(CreateFileA(path_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (f) {
            DWORD written = 0;
            ok = WriteFile(f.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
                 written == line.size();
            const DWORD error = GetLastError();
            FlushFileBuffers(f.get());
            f.reset();
            SetLastError(error);
        }
    }
    // One report for a run of refusals, so that a list of actions does not bring one box each.
    if (!ok && !failureReported_) ReportLastError((refusal_.empty() ? path_ : refusal_ + " " + path_).c_str());
    failureReported_ = !ok;
    return ok;
}

namespace {
// The variable's value at its full length; nullopt when it is not set.
std::optional<std::string> environmentValue(const char* name) {
    DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    while (size > 0) {
        std::string value(size, '\0');
        DWORD n = GetEnvironmentVariableA(name, value.data(), size);
        if (n < size) {
            value.resize(n);
            return value;
        }
        size = n;  // it grew meanwhile
    }
    return std::nullopt;
}
}  // namespace

Win32System::Win32System(Clock& clock, std::string dryRunRefusal) : clock_(clock) {
    // Set at all, even empty or naming a file that cannot be written, it means a dry run.
    if (auto path = environmentValue("VLM_DRY_RUN"))
        dryRun_ = std::make_unique<DryRunLog>(std::move(*path), clock_, std::move(dryRunRefusal));
}

bool Win32System::loggedInstead(const std::string& text) {
    if (!dryRun_) return false;
    dryRun_->Append(text);  // logged or not, nothing is performed
    return true;
}

namespace {
void enablePrivilege(const char* name) {
    ScopedHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.receive())) return;
    TOKEN_PRIVILEGES tp{};
    tp.PrivilegeCount = 1;
    tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueA(nullptr, name, &tp.Privileges[0].Luid)) {
        TOKEN_PRIVILEGES previous{};
        DWORD length = 0;
        AdjustTokenPrivileges(token.get(), FALSE, &tp, sizeof previous, &previous, &length);
    }
}
}  // namespace

void Win32System::EnableShutdownPrivilege() {
    // Enabling a privilege changes nothing outside this process: real in a dry run too.
    enablePrivilege(SE_SHUTDOWN_NAME);
}

void Win32System::ExitSession(unsigned flags) {
    if (loggedInstead(action::ExitSession(flags))) return;
    ExitWindowsEx(flags, 0);
}

void Win32System::Standby() {
    if (loggedInstead(action::Standby())) return;
    SetSystemPowerState(TRUE, TRUE);
}

void Win32System::Hibernate() {
    if (loggedInstead(action::Hibernate())) return;
    SetSuspendState(TRUE, TRUE, FALSE);
}

WindowHandle Win32System::FindTopLevelWindow(const std::string& title) {
    return reinterpret_cast<WindowHandle>(FindWindowA(nullptr, title.c_str()));
}

void Win32System::PostCloseMessage(WindowHandle window, const std::string& title, bool quit) {
    if (loggedInstead(action::CloseWindow(title, quit))) return;
    PostMessageA(reinterpret_cast<HWND>(window), quit ? WM_QUIT : WM_CLOSE, 0, 0);
}

void Win32System::TerminateProcess(const ProcessEntry& process) {
    if (loggedInstead(action::Terminate(process))) return;
    ScopedHandle h(OpenProcess(PROCESS_TERMINATE, FALSE, process.pid));
    if (h) ::TerminateProcess(h.get(), 0);
}

std::vector<std::uint64_t> Win32System::DialUpConnections() {
    // Room for 256 connections, as many as the system will report.
    std::vector<RASCONNA> conns(256);
    conns[0].dwSize = sizeof(RASCONNA);
    DWORD bytes = static_cast<DWORD>(sizeof(RASCONNA) * conns.size());
    DWORD count = 0;
    std::vector<std::uint64_t> handles;
    if (RasEnumConnectionsA(conns.data(), &bytes, &count) != 0) return handles;
    for (DWORD i = 0; i < count && i < conns.size(); ++i)
        handles.push_back(reinterpret_cast<std::uint64_t>(conns[i].hrasconn));
    return handles;
}

void Win32System::HangUp(std::uint64_t connection) {
    if (loggedInstead(action::HangUp(connection))) return;
    RasHangUpA(reinterpret_cast<HRASCONN>(connection));
}

void Win32System::MonitorOff(WindowHandle mainWindow) {
    if (loggedInstead(action::MonitorOff())) return;
    SendMessageA(reinterpret_cast<HWND>(mainWindow), WM_SYSCOMMAND, SC_MONITORPOWER, 2);
}

// The keyboard's state now, not this thread's view of it: a global hotkey is pressed while
// another program has the focus, so its keys never pass through our message queue.
bool Win32System::IsKeyDown(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

bool Win32System::SetLocalTime(const LocalTime& t) {
    if (loggedInstead(action::SetTime(t))) return true;
    enablePrivilege(SE_SYSTEMTIME_NAME);
    const SYSTEMTIME st = ToSystemTime(t);
    if (!::SetLocalTime(&st)) return false;
    // The local time is turned into UTC under the daylight saving state of the clock before
    // the call: a new time across a change of that state comes out an hour off, and a second
    // call, now under the new state, sets it right (otherwise it changes nothing).
    return ::SetLocalTime(&st) != 0;
}

System::WakeTimerResult Win32System::SetWakeTimer(const std::optional<LocalTime>& moment) {
    // In a dry run no timer is ever set, nor cancelled.
    if (loggedInstead(action::WakeTimer(moment))) return moment ? WakeTimerResult::Set : WakeTimerResult::Off;
    if (!moment) {
        if (wakeTimer_) CancelWaitableTimer(wakeTimer_.get());
        return WakeTimerResult::Off;
    }
    if (!wakeTimer_) wakeTimer_.reset(CreateWaitableTimerA(nullptr, TRUE, nullptr));
    if (!wakeTimer_) return WakeTimerResult::Failed;
    // The due time is absolute UTC in FILETIME units; the local moment is turned into UTC
    // under the daylight saving rule of its own date.
    const SYSTEMTIME local = ToSystemTime(*moment);
    SYSTEMTIME utc{};
    FILETIME due{};
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !SystemTimeToFileTime(&utc, &due))
        return WakeTimerResult::Failed;
    LARGE_INTEGER dueTime;
    dueTime.LowPart = due.dwLowDateTime;
    dueTime.HighPart = static_cast<LONG>(due.dwHighDateTime);
    SetLastError(ERROR_SUCCESS);
    if (!SetWaitableTimer(wakeTimer_.get(), &dueTime, 0, nullptr, nullptr, TRUE)) return WakeTimerResult::Failed;
    // Success with ERROR_NOT_SUPPORTED: the timer runs, but the system will not wake for it.
    return GetLastError() == ERROR_NOT_SUPPORTED ? WakeTimerResult::Refused : WakeTimerResult::Set;
}

bool Win32System::TouchMemoryBlock(std::uint64_t bytes) {
    if (bytes == 0) return true;
    if (bytes > SIZE_MAX) return false;
    // Committed pages come zero-filled; writing one byte per page makes them resident,
    // which pushes other processes' pages out of physical memory.
    auto* block = static_cast<volatile char*>(
        VirtualAlloc(nullptr, static_cast<SIZE_T>(bytes), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!block) return false;
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    for (std::uint64_t offset = 0; offset < bytes; offset += si.dwPageSize) block[offset] = 0;
    VirtualFree(const_cast<char*>(block), 0, MEM_RELEASE);
    return true;
}

std::vector<std::string> Win32System::GetCDROM() {
    std::vector<std::string> drives;
    char buffer[256] = {};
    DWORD n = GetLogicalDriveStringsA(255, buffer);
    if (n == 0 || n > 255) return drives;
    for (const char* root = buffer; *root; root += strlen(root) + 1)
        if (GetDriveTypeA(root) == DRIVE_CDROM) drives.push_back(std::string(root, 2));
    return drives;
}

bool Win32System::OpenCDROM(const std::string& Drive, bool OpenOrClose) {
    if (Drive.empty()) return false;
    if (loggedInstead(action::CdDoor(Drive, OpenOrClose))) return true;
    const std::string element = std::string(1, Drive[0]) + ":\\";
    MCI_OPEN_PARMSA open{};
    open.lpstrDeviceType = "CDAudio";
    open.lpstrElementName = element.c_str();
    if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_OPEN_SHAREABLE,
                        reinterpret_cast<DWORD_PTR>(&open)) != 0)
        return false;
    MCI_SET_PARMS set{};
    const MCIERROR result =
        mciSendCommandA(open.wDeviceID, MCI_SET, OpenOrClose ? MCI_SET_DOOR_OPEN : MCI_SET_DOOR_CLOSED,
                        reinterpret_cast<DWORD_PTR>(&set));
    MCI_GENERIC_PARMS close{};
    mciSendCommandA(open.wDeviceID, MCI_CLOSE, 0, reinterpret_cast<DWORD_PTR>(&close));
    return result == 0;
}

}  // namespace vlm
