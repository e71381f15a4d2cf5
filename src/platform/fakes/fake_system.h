// A System for tests: records every action as the dry-run log would word it and answers
// readings from values the test sets.
#pragma once

#include <deque>
#include <map>
#include <set>

#include "platform/system.h"

namespace vlm {

class FakeSystem : public System {
public:
    std::vector<std::string> actions;
    bool dryRun = false;
    bool DryRun() const override { return dryRun; }
    bool privilegeEnabled = false;
    std::map<std::string, WindowHandle> windows;  // title -> handle
    std::vector<ProcessEntry> processes;
    std::string foregroundTitle;
    int foregroundReads = 0;  // how often the title was asked for: a capture timer's ticks
    std::vector<std::uint64_t> connections;
    std::map<int, bool> keysDown;
    int keyReads = 0;  // how often a key was asked for: a key watch's ticks
    bool setTimeResult = true;
    std::optional<std::uint32_t> lastInput = 0;
    std::deque<std::optional<CpuCounters>> cpu;
    std::deque<std::optional<InterfaceTable>> interfaces;
    MemoryStatus memory{};
    std::uint64_t largestBlock = 64ull << 20;  // what TouchMemoryBlock can obtain
    std::vector<std::uint64_t> blocksRequested;
    std::vector<std::string> cdDrives;

    void EnableShutdownPrivilege() override {
        privilegeEnabled = true;
        actions.push_back("privilege SeShutdownPrivilege");
    }
    void ExitSession(unsigned flags) override { actions.push_back(action::ExitSession(flags)); }
    void Standby() override { actions.push_back(action::Standby()); }
    void Hibernate() override { actions.push_back(action::Hibernate()); }
    WindowHandle FindTopLevelWindow(const std::string& title) override {
        auto it = windows.find(title);
        return it == windows.end() ? 0 : it->second;
    }
    void PostCloseMessage(WindowHandle, const std::string& title, bool quit) override {
        actions.push_back(action::CloseWindow(title, quit));
    }
    std::vector<ProcessEntry> ListProcesses() override { return processes; }
    void TerminateProcess(const ProcessEntry& p) override { actions.push_back(action::Terminate(p)); }
    std::string ForegroundWindowTitle(WindowHandle) override {
        ++foregroundReads;
        return foregroundTitle;
    }
    std::vector<std::uint64_t> DialUpConnections() override { return connections; }
    void HangUp(std::uint64_t c) override { actions.push_back(action::HangUp(c)); }
    void OpenFile(WindowHandle, const std::string& path, const std::string& folder) override {
        actions.push_back(action::OpenFile(path, folder));
    }
    std::map<std::string, std::string> shortcuts;  // .lnk path -> target
    std::optional<std::string> ShortcutTarget(const std::string& path) override {
        auto it = shortcuts.find(path);
        return it == shortcuts.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void MonitorOff(WindowHandle) override { actions.push_back(action::MonitorOff()); }
    bool IsKeyDown(int vk) override {
        ++keyReads;
        return keysDown.count(vk) && keysDown[vk];
    }
    bool SetLocalTime(const LocalTime& t) override {
        actions.push_back(action::SetTime(t));
        return setTimeResult;
    }
    WakeTimerResult wakeTimerResult = WakeTimerResult::Set;
    WakeTimerResult SetWakeTimer(const std::optional<LocalTime>& moment) override {
        actions.push_back(action::WakeTimer(moment));
        return moment ? wakeTimerResult : WakeTimerResult::Off;
    }
    std::optional<std::uint32_t> LastInputTick() override { return lastInput; }
    std::optional<CpuCounters> ReadCpuCounters() override {
        if (cpu.empty()) return std::nullopt;
        auto v = cpu.front();
        cpu.pop_front();
        return v;
    }
    std::optional<InterfaceTable> ReadInterfaces() override {
        if (interfaces.empty()) return std::nullopt;
        auto v = interfaces.front();
        interfaces.pop_front();
        return v;
    }
    MemoryStatus ReadMemoryStatus() override { return memory; }
    bool TouchMemoryBlock(std::uint64_t bytes) override {
        blocksRequested.push_back(bytes);
        return bytes <= largestBlock;
    }
    std::vector<std::string> GetCDROM() override { return cdDrives; }
    bool OpenCDROM(const std::string& drive, bool open) override {
        actions.push_back(action::CdDoor(drive, open));
        return true;
    }
    bool autoLogonConfigured = false;
    std::string autoLogonFailure;   // what SetAutoLogon and ClearAutoLogon answer
    std::string autoLogonPassword;  // as SetAutoLogon was given it (the action never holds it)
    bool AutoLogonConfigured(const AutoLogonNames&) override { return autoLogonConfigured; }
    std::string SetAutoLogon(const AutoLogonNames&, const std::string& user, const std::string& password) override {
        actions.push_back(action::SetAutoLogon(user));
        autoLogonPassword = password;
        return autoLogonFailure;
    }
    std::string ClearAutoLogon(const AutoLogonNames&) override {
        actions.push_back(action::ClearAutoLogon());
        return autoLogonFailure;
    }
};

}  // namespace vlm
