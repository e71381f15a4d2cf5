// The task kind Reminder: its settings (in the "Reminder" section, or an advanced entry's
// own in PerEntryData), the rules of the setup window FrmWzts and those of the popup
// FrmWzts2, of which every performance makes a new one. The windows show what these decide.
#pragma once

#include <string>

#include "core/config/app_settings.h"
#include "core/config/text_table.h"
#include "core/lists/per_entry.h"
#include "core/sound/audio.h"
#include "platform/config_file.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"

namespace vlm {

inline constexpr int kAutoCloseDelayCount = 60;  // 0-59 seconds; 0 never

struct ReminderSettings {
    std::string message;  // line breaks as CR LF
    int delay = 0;        // the popup closes itself after so many seconds; 0: never
    bool onTop = true;
    bool playSound = false;
    bool cycle = false;
    std::string soundFile;
    friend bool operator==(const ReminderSettings&, const ReminderSettings&) = default;
};

// From PerEntryData while PerEntryDataActive is set, otherwise from the "Reminder" section.
ReminderSettings LoadReminderSettings(ConfigFile& config, const PerEntryState& perEntry);
// To the same place; writing PerEntryData sets PerEntryDataChanged.
void StoreReminderSettings(ConfigFile& config, PerEntryState& perEntry, const ReminderSettings& settings);

// FrmWzts: the message, the auto-close delay, the three boxes and the sound file.
class ReminderSetup {
public:
    ReminderSetup(ConfigFile& config, PerEntryState& perEntry, Prompter& prompter, FileDialogs& dialogs, Audio& audio,
                  const AppSettings& settings)
        : config_(config),
          perEntry_(perEntry),
          prompter_(prompter),
          dialogs_(dialogs),
          audio_(audio),
          settings_(settings) {}

    void Load() { state_ = LoadReminderSettings(config_, perEntry_); }
    ReminderSettings& State() { return state_; }
    // "&Cycle play", the sound path and its Add, Play and Stop can be used only with
    // "&Play sound".
    bool SoundControlsEnabled() const { return state_.playSound; }

    // Ok and Apply. A sound to play without a file (and without the speaker) is asked
    // about, Yes opening the file dialog, and nothing is stored: false.
    bool Store(WindowHandle owner);
    // "Add": the file chosen in the audio file dialog becomes the sound path; false when
    // none was chosen.
    bool AddSoundFile(WindowHandle owner);
    // "Play": the test play of the sound path; false when there is none (the user was
    // asked to add one). While it plays, WatchTick runs.
    bool Play(WindowHandle owner);
    // "Stop", and the window closing.
    void Stop() { audio_.CloseSound(SoundAlias::WenZiTiShi); }
    // A tick of TmrIsWenZiTiShiSound: true once the test play has ended (the timer stops).
    bool WatchTick() { return audio_.IsSoundStopped(SoundAlias::WenZiTiShi); }

private:
    void askToAdd(Text question, WindowHandle owner);

    ConfigFile& config_;
    PerEntryState& perEntry_;
    Prompter& prompter_;
    FileDialogs& dialogs_;
    Audio& audio_;
    const AppSettings& settings_;
    ReminderSettings state_;
};

// FrmWzts2: one shown reminder message.
class ReminderPopupModel {
public:
    ReminderPopupModel(Audio& audio, const AppSettings& settings, ReminderSettings reminder)
        : audio_(audio), settings_(settings), reminder_(std::move(reminder)), remaining_(reminder_.delay) {}

    // Loading: the sound starts, or the speaker sounds.
    void Load();
    const std::string& Message() const { return reminder_.message; }
    bool OnTop() const { return reminder_.onTop; }

    // TmrAutoClose runs while a delay was set.
    bool AutoCloses() const { return reminder_.delay > 0; }
    // "&Close", with the seconds left in parentheses while it counts.
    std::string CloseCaption() const;
    // A tick of TmrAutoClose: true when the popup closes now (a delay of d seconds closes
    // it on the tick d + 1).
    bool AutoCloseTick();

    // TmrSound's interval in ms, 0 while it is off.
    int SoundIntervalMs() const { return soundIntervalMs_; }
    // A tick of TmrSound: the speaker again, or the file again once it has ended when it
    // cycles. Returns whether TmrSound stays on.
    bool SoundTick();
    // The popup closes: its sound ends (all popups share one alias).
    void Closing();

private:
    Audio& audio_;
    const AppSettings& settings_;
    ReminderSettings reminder_;
    int remaining_;
    bool speaker_ = false;  // the speaker instead of the sound file, as at loading
    int soundIntervalMs_ = 0;
};

}  // namespace vlm
