// TmrTask, TmrTask2 and TmrTask3 of the main window: window timers re-armed for just after
// each second boundary, each callback handing over to the scheduler, which evaluates every
// second that is due.
#pragma once

#include <windows.h>

#include "core/scheduling/scheduler.h"

namespace vlm {

// The main window's timers.
enum TimerId : UINT_PTR {
    kTmrTask = 1,            // TmrTask: countdown, idle, running once and the monitors
    kTmrTask2,               // TmrTask2: the weekday grid
    kTmrTask3,               // TmrTask3: the advanced task list
    kTmrStat,                // TmrStat: the live status lines while nothing runs
    kTmrTitle,               // TmrTitle: the uptime line
    kTmrAutoHideMainWindow,  // TmrAutoHideMainWindow
    kTmrCloseMonitorKeys,    // TmrGbxsq: waits until the close-monitor hotkey's keys are up
    kTmrHotkeyKeys,          // watches held hotkeys until their keys are up
};

class EvaluationTimers {
public:
    EvaluationTimers(HWND window, Scheduler& scheduler) : window_(window), scheduler_(scheduler) {}

    // Makes the window timers match the scheduler: the running one armed for just after the
    // next second, the others off.
    void Sync();
    // Handles a WM_TIMER of one of the three; false for any other id.
    bool OnTimer(UINT_PTR id);
    void StopAll();
    // Whether one of them is armed: it then wakes the window once a second.
    bool Armed() const { return armed_ != 0; }

private:
    HWND window_;
    Scheduler& scheduler_;
    UINT_PTR armed_ = 0;  // the id set last, 0 for none
};

}  // namespace vlm
