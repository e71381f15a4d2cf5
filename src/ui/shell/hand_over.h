// One Velmora per folder, the Windows side: a second start hands its command line to the
// running copy and ends (HandOverToRunningCopy); the running copy's main window takes the
// block in WM_COPYDATA and carries the command line out from its own message loop
// (HandOverReceiver), so that the second start never waits for it.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/win32/win_single_instance.h"

namespace vlm {

// How long a second start waits for the running copy's window (it may be starting too).
inline constexpr DWORD kHandOverWaitMs = 15000;
// The exit code of a second start whose command line the running copy did not take.
inline constexpr int kHandOverNotTakenExitCode = 3;

// Claims the folder for this process, or hands `argument` to the copy that runs there. An
// exit code when this process is to end at once; nothing when it is the running copy now.
std::optional<int> HandOverToRunningCopy(InstanceSlot& slot, const std::string& argument);

class HandOverReceiver {
public:
    struct Actions {
        std::function<bool()> locked;                   // the lock screen is up
        std::function<void(const std::string&)> run;    // carry a command line out
        std::function<void()> show;                     // restore the main window, bring it to the front
    };
    explicit HandOverReceiver(Actions actions) : actions_(std::move(actions)) {}

    // WM_COPYDATA of the main window: the answer to give (kHandOverAccepted or 0).
    LRESULT OnCopyData(HWND window, LPARAM lp);
    // The message posted for each accepted block; true when it was one.
    bool OnMessage(UINT msg);
    // Start-up is over: what came during it may run now.
    void Ready(HWND window);
    // The lock screen has gone: the command lines that waited for it run now.
    void AfterUnlock(HWND window);

private:
    void post(HWND window);

    Actions actions_;
    bool ready_ = false;
    std::deque<std::string> accepted_;         // taken, not yet carried out
    std::deque<std::string> waitingForUnlock_;  // taken while the lock screen was up
};

}  // namespace vlm
