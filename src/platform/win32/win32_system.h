// The real system: Windows calls, or, in a dry run, lines in the dry-run log instead of
// the destructive ones.
//
// The methods are implemented by area: system_execution.cpp (power, windows, processes,
// dial-up, monitor, keys, clock, memory, CD doors), system_files.cpp (opening files),
// system_probes.cpp (readings), system_registry.cpp (registry values), system_logon.cpp
// (automatic log-on).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/system.h"
#include "platform/win32/scoped.h"

namespace vlm {

// The dry-run log: one UTF-8 line per action, CRLF, flushed at once.
class DryRunLog {
public:
    // refusal: the program's words before the path in the report of a log that cannot be
    // written.
    DryRunLog(std::string path, Clock& clock, std::string refusal = {})
        : path_(std::move(path)), refusal_(std::move(refusal)), clock_(clock) {}
    // False when the line could not be written; the first of a run of such failures is
    // reported.
    bool Append(const std::string& text);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string refusal_;
    Clock& clock_;
    bool failureReported_ = false;
};

class Win32System : public System {
public:
    // Reads VLM_DRY_RUN: when it is set, destructive actions are logged in the file it names
    // instead, and refused when that log cannot be written (reported with dryRunRefusal, the
    // program's own words, before the log's path).
    explicit Win32System(Clock& clock, std::string dryRunRefusal = {});
    bool DryRun() const override { return dryRun_ != nullptr; }

    void EnableShutdownPrivilege() override;
    void ExitSession(unsigned flags) override;
    void Standby() override;
    void Hibernate() override;
    WindowHandle FindTopLevelWindow(const std::string& title) override;
    void PostCloseMessage(WindowHandle window, const std::string& title, bool quit) override;
    std::vector<ProcessEntry> ListProcesses() override;
    void TerminateProcess(const ProcessEntry& process) override;
    std::string ForegroundWindowTitle(WindowHandle own) override;
    std::vector<std::uint64_t> DialUpConnections() override;
    void HangUp(std::uint64_t connection) override;
    void OpenFile(WindowHandle owner, const std::string& path, const std::string& folder) override;
    std::optional<std::string> ShortcutTarget(const std::string& path) override;
    void MonitorOff(WindowHandle mainWindow) override;
    bool IsKeyDown(int virtualKey) override;
    bool SetLocalTime(const LocalTime& time) override;
    WakeTimerResult SetWakeTimer(const std::optional<LocalTime>& moment) override;
    std::optional<std::uint32_t> LastInputTick() override;
    std::optional<CpuCounters> ReadCpuCounters() override;
    std::optional<InterfaceTable> ReadInterfaces() override;
    MemoryStatus ReadMemoryStatus() override;
    bool TouchMemoryBlock(std::uint64_t bytes) override;
    std::vector<std::string> GetCDROM() override;
    bool OpenCDROM(const std::string& Drive, bool OpenOrClose) override;
    bool AutoLogonConfigured(const AutoLogonNames& names) override;
    std::string SetAutoLogon(const AutoLogonNames& names, const std::string& user,
                             const std::string& password) override;
    std::string ClearAutoLogon(const AutoLogonNames& names) override;

private:
    // In a dry run: logs the action and returns true (the caller then does nothing, also
    // when the log could not be written).
    bool loggedInstead(const std::string& text);

    Clock& clock_;
    std::unique_ptr<DryRunLog> dryRun_;
    ScopedHandle wakeTimer_;  // created at the first wake timer
};

}  // namespace vlm
