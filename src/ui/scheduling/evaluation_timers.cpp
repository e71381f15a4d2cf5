#include "ui/scheduling/evaluation_timers.h"

namespace vlm {

namespace {
UINT_PTR idOf(EvaluationTimer t) {
    switch (t) {
        case EvaluationTimer::TmrTask: return kTmrTask;
        case EvaluationTimer::TmrTask2: return kTmrTask2;
        case EvaluationTimer::TmrTask3: return kTmrTask3;
    }
    return kTmrTask;
}
}  // namespace

void EvaluationTimers::Sync() {
    const auto running = scheduler_.Suspended() ? std::nullopt : scheduler_.RunningTimer();
    for (UINT_PTR id : {kTmrTask, kTmrTask2, kTmrTask3}) {
        if (running && idOf(*running) == id)
            SetTimer(window_, id, static_cast<UINT>(scheduler_.NextDelayMs()), nullptr);
        else
            KillTimer(window_, id);
    }
}

bool EvaluationTimers::OnTimer(UINT_PTR id) {
    if (id != kTmrTask && id != kTmrTask2 && id != kTmrTask3) return false;
    // Arm the next callback first: a tick that waits in a modal dialog must not stop the
    // timer; the scheduler ignores callbacks that arrive while a tick is under way.
    Sync();
    scheduler_.OnTimer();
    Sync();
    return true;
}

void EvaluationTimers::StopAll() {
    for (UINT_PTR id : {kTmrTask, kTmrTask2, kTmrTask3}) KillTimer(window_, id);
}

}  // namespace vlm
