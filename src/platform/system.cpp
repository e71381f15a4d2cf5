#include "platform/system.h"

#include <cstdio>

namespace vlm::action {

namespace {
std::string stamp(const LocalTime& t) {
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return b;
}
}  // namespace

std::string ExitSession(unsigned flags) {
    const char* name = flags == kExitShutdown  ? "shutdown"
                       : flags == kExitRestart ? "restart"
                       : flags == kExitLogoff  ? "logoff"
                                               : "exit-windows";
    return std::string(name) + " flags=" + std::to_string(flags);
}
std::string Standby() { return "standby"; }
std::string Hibernate() { return "hibernate"; }
std::string CloseWindow(const std::string& title, bool quit) {
    return "close-window title=\"" + title + "\" message=" + (quit ? "WM_QUIT" : "WM_CLOSE");
}
std::string Terminate(const ProcessEntry& p) {
    return "terminate pid=" + std::to_string(p.pid) + " name=\"" + p.exeName + "\"";
}
std::string HangUp(std::uint64_t connection) { return "hangup handle=" + std::to_string(connection); }
std::string OpenFile(const std::string& path, const std::string& folder) {
    return "open path=\"" + path + "\" folder=\"" + folder + "\"";
}
std::string MonitorOff() { return "monitor-off"; }
std::string SetTime(const LocalTime& t) { return "set-time \"" + stamp(t) + "\""; }
std::string WakeTimer(const std::optional<LocalTime>& moment) {
    return moment ? "wake-timer \"" + stamp(*moment) + "\"" : "wake-timer off";
}
std::string CdDoor(const std::string& drive, bool open) {
    return std::string(open ? "cd-open" : "cd-close") + " drive=" + drive.substr(0, 1) + ":";
}
std::string SetAutoLogon(const std::string& user) { return "set-autologon user=\"" + user + "\""; }
std::string ClearAutoLogon() { return "clear-autologon"; }
std::string LogLine(const LocalTime& now, const std::string& text) { return stamp(now) + " " + text; }

}  // namespace vlm::action
