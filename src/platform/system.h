// The system seam: every effect on the computer and every reading taken from it.
//
// The real implementation talks to Windows; when the environment variable VLM_DRY_RUN is
// set it performs none of the destructive actions and appends one line per action to the
// file it names instead (a log it cannot write refuses them all the same). Tests use
// FakeSystem, which records the same action texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/civil_time.h"

namespace vlm {

using WindowHandle = std::uintptr_t;  // 0: no window

struct ProcessEntry {
    std::uint32_t pid = 0;
    std::string exeName;  // the executable's file name, as the system reports it
    friend bool operator==(const ProcessEntry&, const ProcessEntry&) = default;
};

// Raw processor counters: the idle time of all processors and the current system time
// (both 100 ns units, as doubles) and the number of processors.
struct CpuCounters {
    double idle = 0;
    double system = 0;
    int processors = 1;
};

// One row of the interface table: its octet counters since it started, and what decides
// whether its traffic counts.
struct InterfaceCounters {
    std::uint64_t id = 0;  // identifies the interface while it exists
    std::uint64_t inOctets = 0;
    std::uint64_t outOctets = 0;
    bool up = true;         // operational: it can pass packets
    bool loopback = false;  // the software loopback: traffic that never leaves the machine
    bool filter = false;    // a filter layer stacked on another interface: its traffic again
};
using InterfaceTable = std::vector<InterfaceCounters>;

// Memory status in bytes, load in percent.
struct MemoryStatus {
    std::uint32_t memoryLoad = 0;
    std::uint64_t totalPhys = 0, availPhys = 0;
    std::uint64_t totalVirtual = 0, availVirtual = 0;
};


// Where Windows keeps its automatic log-on: the key under HKEY_LOCAL_MACHINE and the names
// of its values (the password's name is also the name of the system's secret that holds it).
struct AutoLogonNames {
    std::string key, autoAdminLogon, forceAutoLogon, defaultUserName, defaultPassword;
};

// ExitWindowsEx flags of the three ending kinds.
enum ExitFlags : unsigned { kExitShutdown = 13, kExitRestart = 6, kExitLogoff = 4 };

class System {
public:
    virtual ~System() = default;

    // Whether destructive actions are only logged (VLM_DRY_RUN), not performed.
    virtual bool DryRun() const = 0;

    // --- Power ---------------------------------------------------------------------------
    virtual void EnableShutdownPrivilege() = 0;
    virtual void ExitSession(unsigned flags) = 0;
    virtual void Standby() = 0;    // suspend, forced
    virtual void Hibernate() = 0;  // hibernate, forced, wake events kept

    // --- Windows and processes -------------------------------------------------------------
    // The first top-level window whose title equals title exactly; 0 when there is none.
    virtual WindowHandle FindTopLevelWindow(const std::string& title) = 0;
    // WM_CLOSE, or WM_QUIT when quit is set, posted to the window.
    virtual void PostCloseMessage(WindowHandle window, const std::string& title, bool quit) = 0;
    virtual std::vector<ProcessEntry> ListProcesses() = 0;
    virtual void TerminateProcess(const ProcessEntry& process) = 0;
    // The title of the focus window; empty when it is `own` or has no title.
    virtual std::string ForegroundWindowTitle(WindowHandle own) = 0;

    // --- Dial-up -----------------------------------------------------------------------------
    // Handles of the active dial-up connections; empty when there are none or the call failed.
    virtual std::vector<std::uint64_t> DialUpConnections() = 0;
    virtual void HangUp(std::uint64_t connection) = 0;

    // --- Files -------------------------------------------------------------------------------
    // Opens a document or starts a program as the shell would, with folder as the working
    // folder, without waiting.
    virtual void OpenFile(WindowHandle owner, const std::string& path, const std::string& folder) = 0;
    // The target path of a shortcut file; nullopt when it cannot be read.
    virtual std::optional<std::string> ShortcutTarget(const std::string& path) = 0;

    // --- Display, keys, clock --------------------------------------------------------------
    virtual void MonitorOff(WindowHandle mainWindow) = 0;
    virtual bool IsKeyDown(int virtualKey) = 0;
    // Sets the local clock; false when the system refused.
    virtual bool SetLocalTime(const LocalTime& time) = 0;
    // The wake timer: a waitable timer with resume due at this local moment (the one before
    // replaced), or none.
    enum class WakeTimerResult { Set, Off, Refused, Failed };
    virtual WakeTimerResult SetWakeTimer(const std::optional<LocalTime>& moment) = 0;

    // --- Readings ----------------------------------------------------------------------------
    virtual std::optional<std::uint32_t> LastInputTick() = 0;
    virtual std::optional<CpuCounters> ReadCpuCounters() = 0;
    // Every row of the interface table; nullopt when it cannot be read.
    virtual std::optional<InterfaceTable> ReadInterfaces() = 0;
    virtual MemoryStatus ReadMemoryStatus() = 0;

    // --- Memory release ----------------------------------------------------------------------
    // Obtains a zero-filled block of that many bytes, touches every page, frees it; false
    // when the block could not be had.
    virtual bool TouchMemoryBlock(std::uint64_t bytes) = 0;

    // --- CD-ROM doors --------------------------------------------------------------------
    // The CD-ROM drives as drive letter and colon ("E:"), in the order the system lists
    // the drives.
    virtual std::vector<std::string> GetCDROM() = 0;
    // Opens (open) or closes the door of the drive whose letter Drive begins with; whether
    // the door command succeeded.
    virtual bool OpenCDROM(const std::string& Drive, bool OpenOrClose) = 0;

    // --- Automatic log-on ---------------------------------------------------------------------
    // Whether there is anything to clear: AutoAdminLogon present and not "0", or a password
    // kept as a registry value.
    virtual bool AutoLogonConfigured(const AutoLogonNames& names) = 0;
    // Windows logs user on by itself: the password is kept as the system's protected secret,
    // never as a registry value (one left from elsewhere is removed), then AutoAdminLogon and
    // ForceAutoLogon "1" and DefaultUserName are written. Nothing is written after a step that
    // failed. Empty on success, else the platform's description of the failure.
    virtual std::string SetAutoLogon(const AutoLogonNames& names, const std::string& user,
                                     const std::string& password) = 0;
    // AutoAdminLogon "0"; the password removed (the secret and any registry value).
    virtual std::string ClearAutoLogon(const AutoLogonNames& names) = 0;
};

// The text of an action as the dry-run log and the recording double write it.
namespace action {
std::string ExitSession(unsigned flags);
std::string Standby();
std::string Hibernate();
std::string CloseWindow(const std::string& title, bool quit);
std::string Terminate(const ProcessEntry& process);
std::string HangUp(std::uint64_t connection);
std::string OpenFile(const std::string& path, const std::string& folder);
std::string MonitorOff();
std::string SetTime(const LocalTime& time);
std::string WakeTimer(const std::optional<LocalTime>& moment);  // wake-timer "..." / wake-timer off
std::string CdDoor(const std::string& drive, bool open);
std::string SetAutoLogon(const std::string& user);  // never the password
std::string ClearAutoLogon();
// "YYYY-MM-DD hh:mm:ss <text>"
std::string LogLine(const LocalTime& now, const std::string& text);
}  // namespace action

}  // namespace vlm
