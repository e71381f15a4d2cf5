// The main window's companions for tests: each records what it was asked, in one list, and
// answers as the test sets it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/common/companions.h"

namespace vlm::test {

struct FakeCompanions {
    std::vector<std::string> calls;

    struct Passwords : PasswordWindows {
        FakeCompanions& f;
        bool lockPasswordSet = false;
        explicit Passwords(FakeCompanions& owner) : f(owner) {}
        bool LogOnAtStartup(HWND, bool& promptShown) override {
            promptShown = false;
            return true;
        }
        void LoadPasswords() override {}
        bool LockPasswordSet() override { return lockPasswordSet; }
        void OpenSetPassword(HWND, PasswordDialogMode mode) override {
            f.calls.push_back("set password " + std::to_string(static_cast<int>(mode)));
        }
        void RestoreDefaults() override { f.calls.push_back("passwords restored"); }
        bool protection = false;
        void ApplyProtection(const AppSettings& settings) override {
            protection = settings.Flag(SettingsFlag::PasswordAtStartup);
        }
    } passwords{*this};

    struct Reminder : PreTaskReminderWindow {
        FakeCompanions& f;
        int answer = kReminderOk;
        explicit Reminder(FakeCompanions& owner) : f(owner) {}
        int Show(HWND, const TaskSelection&, int) override {
            f.calls.push_back("pre-task reminder");
            return answer;
        }
        void End() override { f.calls.push_back("pre-task reminder ended"); }
    } preTaskReminder{*this};

    struct Lock : LockScreenWindow {
        FakeCompanions& f;
        bool shown = false;
        explicit Lock(FakeCompanions& owner) : f(owner) {}
        bool Shown() override { return shown; }
        void Show() override { f.calls.push_back("lock screen"); }
        HWND Handle() override { return nullptr; }
        void CloseForSessionEnd() override {}
        void RestoreLeftovers() override {}
        void SetUnlocked(std::function<void()>) override {}
    } lockScreen{*this};

    struct Reminders : ReminderWindows {
        FakeCompanions& f;
        explicit Reminders(FakeCompanions& owner) : f(owner) {}
        void ShowPopup() override { f.calls.push_back("reminder popup"); }
        void ShowPopup(const std::string& firstLine) override { f.calls.push_back("reminder popup: " + firstLine); }
        void OpenSetup(HWND) override { f.calls.push_back("reminder setup"); }
        void CloseAll() override {}
    } reminders{*this};

    struct TimeSync : TimeSyncWindows {
        FakeCompanions& f;
        explicit TimeSync(FakeCompanions& owner) : f(owner) {}
        void Synchronize(HWND) override { f.calls.push_back("synchronize"); }
        void OnSocket(WPARAM, LPARAM) override { f.calls.push_back("socket"); }
        void OpenWindow(HWND) override { f.calls.push_back("time window"); }
    } timeSync{*this};

    struct Editors : EditorWindows {
        FakeCompanions& f;
        explicit Editors(FakeCompanions& owner) : f(owner) {}
        void OpenScheduleEditor(HWND, ScheduleKind kind) override {
            f.calls.push_back("schedule editor " + std::to_string(static_cast<int>(kind)));
        }
        void OpenListEditor(HWND, ListKind list) override {
            f.calls.push_back("list editor " + std::to_string(static_cast<int>(list)));
        }
        void OpenSettings(HWND, SettingsHost&) override {
            f.calls.push_back("settings");
            if (duringSettings) duringSettings();
        }
        std::function<void()> duringSettings;  // what the user does in the dialog
    } editors{*this};

    struct Floating : FloatingWindow {
        FakeCompanions& f;
        bool visible = false;
        explicit Floating(FakeCompanions& owner) : f(owner) {}
        void Create(HWND, FloatingHost&) override {}
        bool Exists() override { return false; }
        void Show(bool show) override {
            visible = show;
            f.calls.push_back(show ? "floating shown" : "floating hidden");
        }
        bool Visible() override { return visible; }
        void Close() override {}
        bool ShowsTrafficLight() override { return false; }
        void SetTrafficLight(int) override {}
        bool OnTop() override { return false; }
        void SetTopmost(bool) override {}
        int opacity = 255;
        void SetOpacity(int alpha) override { opacity = alpha; }
        void RestoreDefaults() override { f.calls.push_back("floating restored"); }
        FloatingMenuState MenuState(bool coloursEnabled) override { return FloatingMenuFor({}, coloursEnabled); }
        void MenuCommand(int item) override { f.calls.push_back("floating menu " + std::to_string(item)); }
        void ChooseEdge(ScreenEdge edge) override {
            f.calls.push_back("floating edge " + std::to_string(static_cast<int>(edge)));
        }
    } floating{*this};

    struct Sound : SoundPlayer {
        FakeCompanions& f;
        bool playing = false;
        explicit Sound(FakeCompanions& owner) : f(owner) {}
        void ApplySettings() override { f.calls.push_back("sound settings"); }
        void StartBackgroundMusic() override {
            playing = true;
            f.calls.push_back("music started");
        }
        void StopBackgroundMusic() override {
            playing = false;
            f.calls.push_back("music stopped");
        }
        bool BackgroundMusicPlaying() override { return playing; }
        void PlaySoundFile(const std::string& path, SoundAlias alias) override {
            f.calls.push_back("play " + AliasName(alias) + " " + path);
        }
        void CloseSound(SoundAlias alias) override { f.calls.push_back("close " + AliasName(alias)); }
        void CloseAll() override {}
    } sound{*this};

    Companions companions() {
        return {passwords, preTaskReminder, lockScreen, reminders, timeSync, editors, floating, sound};
    }
};

}  // namespace vlm::test
