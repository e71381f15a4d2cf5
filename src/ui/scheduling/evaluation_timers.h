// TmrTask, TmrTask2 and TmrTask3 of the main window: window timers re-armed for just after
// each second boundary, each callback handing over to the scheduler, which evaluates every
// second that is due.
#pragma once

#include <windows.h>

#include "core/scheduling/scheduler.h"

namespace vlm {

enum TimerId : UINT_PTR {
    kTmrTask = 1,
    kTmrTask2,
    kTmrTask3,
    kTmrStat,
    kTmrTitle,
    kTmrAutoHideMainWindow,
    kTmrBaoShi,
    kTmrBaoShi1,
    kTmrIsBaoShi,
    kTmrIsBaoShi1,
    kTmrBackWave,
    kTmrGbxsq,
    kTmrHotkeyKeys,  // watches held hotkeys until their keys are up
};

class EvaluationTimers {
public:
    EvaluationTimers(HWND window, Scheduler& scheduler) : window_(window), scheduler_(scheduler) {}

    // Makes the window timers match the scheduler: the running one armed, the others off.
    void Sync();
    // Handles a WM_TIMER of one of the three; false for any other id.
    bool OnTimer(UINT_PTR id);
    void StopAll();

private:
    HWND window_;
    Scheduler& scheduler_;
};

}  // namespace vlm
