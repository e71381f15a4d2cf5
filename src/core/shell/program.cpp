#include "core/shell/program.h"

namespace vlm {

Program::Program(const ProgramSeams& seams, ProgramView& view)
    : view_(view),
      sources_(seams.lists, seams.config, seams.lockPasswordSet),
      entrySettings_(seams.lists),
      history_(seams.lists.files, seams.clock, seams.lists.appDir),
      probes_(scheduler_, seams.system, seams.clock),
      executor_(seams.system, *this, sources_, seams.prompter, seams.flags, seams.settings, &history_),
      scheduler_(*this, executor_, seams.clock, seams.flags, seams.settings,
                 {&probes_.idle, &probes_.monitor, &entrySettings_}, &history_),
      model_(scheduler_, executor_, view, probes_, seams.lists, seams.prompter, seams.config, seams.system,
             seams.clock, seams.flags, seams.settings) {
    scheduler_.SetPostponeMinuteSeconds(seams.postponeMinuteSeconds);
}

void Program::SuspendSchedule(bool suspended) {
    scheduler_.Suspend(suspended);
    view_.SyncEvaluationTimers();
}

}  // namespace vlm
