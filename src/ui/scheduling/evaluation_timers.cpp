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
    // Each call to the window timers is a trip to the window system: only the timer that
    // should run is set, and only the one set before is killed.
    const auto running = scheduler_.Suspended() ? std::nullopt : scheduler_.RunningTimer();
    const UINT_PTR wanted = running ? idOf(*running) : 0;
    if (armed_ && armed_ != wanted) KillTimer(window_, armed_);
    if (wanted) SetTimer(window_, wanted, static_cast<UINT>(scheduler_.NextDelayMs()), nullptr);
    armed_ = wanted;
}

bool EvaluationTimers::OnTimer(UINT_PTR id) {
    if (id != kTmrTask && id != kTmrTask2 && id != kTmrTask3) return false;
    if (id != armed_) {  // a callback already queued when its timer was killed
        KillTimer(window_, id);
        return true;
    }
    // Arm the next callback first: a tick that waits in a modal dialog must not stop the
    // timer; the scheduler ignores callbacks that arrive while a tick is under way.
    Sync();
    scheduler_.OnTimer();
    // The tick may have stopped the schedule or handed over to another timer.
    const auto running = scheduler_.Suspended() ? std::nullopt : scheduler_.RunningTimer();
    if ((running ? idOf(*running) : 0) != armed_) Sync();
    return true;
}

void EvaluationTimers::StopAll() {
    if (armed_) KillTimer(window_, armed_);
    armed_ = 0;
}

}  // namespace vlm
