// frmTx, the pre-task reminder: names the task kinds about to be performed and counts down
// the configured time; the user performs at once (Ok), gives up (Cancel) or starts the
// schedule over (Restart tasks), and when the count runs out it answers Ok by itself.
// The window shows what this decides.
#pragma once

#include <string>
#include <vector>

#include "core/config/app_settings.h"
#include "core/scheduling/model.h"
#include "core/sound/audio.h"

namespace vlm {

class PreTaskReminder {
public:
    PreTaskReminder(Audio& audio, const AppSettings& settings) : audio_(audio), settings_(settings) {}

    // Loading, before the window shows: the names, the count and the sound. request:
    // kTimedFiringRequest (the selection is named in performing order) or kAtOnceRequest +
    // the kind.
    void Load(const TaskSelection& selection, int request);

    // An "At once" request: only its kind is named and Restart tasks is not offered.
    bool AtOnce() const { return atOnce_; }
    bool OnTop() const { return settings_.Flag(SettingsFlag::WarningOnTop); }
    // The task names, one per line, each after a line break.
    const std::string& TaskNames() const { return names_; }
    // "01Minutes" and "00Seconds" on two lines.
    std::string TimeText() const;

    // A tick of the window's one-second timer: true when the count had already run out,
    // so the window answers Ok by itself (a duration of n seconds gives n + 1 ticks).
    bool Tick();
    // A button pressed (0 Ok, 1 Cancel, 2 Restart tasks, by the user or by the last tick):
    // the sound ends; returns the answer.
    int Answer(int button);
    // "&Postpone" is offered for a scheduled firing only; its spans' captions, and the
    // answer for the span at `index` of kPostponeMinutes (the sound ends).
    bool OffersPostpone() const { return !atOnce_; }
    static std::vector<std::string> PostponeCaptions();
    int Postpone(int index);

private:
    Audio& audio_;
    const AppSettings& settings_;
    bool atOnce_ = false;
    std::string names_;
    int minutes_ = 0, seconds_ = 0;
};

}  // namespace vlm
