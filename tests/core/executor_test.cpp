#include "core/execution/executor.h"

#include <gtest/gtest.h>

#include "platform/fakes/fake_system.h"
#include "platform/fakes/scripted_prompter.h"

namespace vlm {
namespace {

using T = TaskKind;

class FakeHost : public ExecutorHost, public ExecutorSources {
public:
    std::vector<std::string> log;
    bool lockShown = false, lockPassword = true;
    std::map<ExecutorList, std::vector<std::pair<std::string, bool>>> lists;
    std::string reminderText = "Time to go", soundFile;
    bool playSound = false;
    int reminderAnswer = kReminderOk;
    ProgramFlags* flags = nullptr;

    WindowHandle MainWindowHandle() override { return 0x1234; }
    void PressCancel() override { log.push_back("cancel"); }
    void CloseMainWindow() override { log.push_back("close"); }
    void PumpMessages() override { log.push_back("pump"); }
    bool LockScreenShown() override { return lockShown; }
    void ShowLockScreen() override { log.push_back("lock-screen"); }
    void ShowReminderPopup() override { log.push_back("reminder-popup"); }
    void SynchronizeTime() override { log.push_back("time-sync"); }
    int ShowPreTaskReminder(int request) override {
        log.push_back("pre-task-reminder " + std::to_string(request) +
                      (flags->ModalDialogOpen ? " modal" : ""));
        return reminderAnswer;
    }
    void SuspendSchedule(bool suspended) override { log.push_back(suspended ? "suspend" : "resume"); }
    void OpenSetPassword() override {
        log.push_back(std::string("set-password") + (flags->ModalDialogOpen ? " modal" : ""));
    }
    void OpenListEditor(ExecutorList l) override {
        log.push_back(l == ExecutorList::ClosePrograms ? "edit cp.txt" : "edit of.txt");
    }
    void OpenReminderSetup() override { log.push_back("reminder-setup"); }

    bool LockPasswordSet() override { return lockPassword; }
    ExecutorListContent LoadList(ExecutorList l) override {
        ExecutorListContent out{static_cast<int>(lists[l].size()), {}};
        for (auto& [text, ticked] : lists[l])
            if (ticked) out.ticked.push_back(text);
        return out;
    }
    std::string ReminderText() override { return reminderText; }
    bool ReminderPlaysSound() override { return playSound; }
    std::string ReminderSoundFile() override { return soundFile; }
};

struct Fixture {
    FakeSystem system;
    FakeHost host;
    ScriptedPrompter prompter;
    ProgramFlags flags;
    AppSettings settings = AppSettings::Defaults();
    Executor executor{system, host, host, prompter, flags, settings};
    Fixture() { host.flags = &flags; }
};

TEST(Executor, PerformsEachKindThroughTheSystem) {
    struct Case {
        T kind;
        std::vector<std::string> actions;
        std::vector<std::string> hostLog;
        bool returned;
    } cases[] = {
        {T::Shutdown, {"privilege SeShutdownPrivilege", "shutdown flags=13"}, {"cancel", "close"}, false},
        {T::Restart, {"privilege SeShutdownPrivilege", "restart flags=6"}, {"cancel", "close"}, false},
        {T::Logoff, {"privilege SeShutdownPrivilege", "logoff flags=4"}, {"cancel", "close"}, false},
        {T::Standby, {"privilege SeShutdownPrivilege", "standby"}, {}, true},
        {T::Hibernate, {"privilege SeShutdownPrivilege", "hibernate"}, {}, true},
        {T::Lock, {}, {"lock-screen"}, true},
        {T::Disconnect, {"hangup handle=7", "hangup handle=9"}, {}, true},
        {T::CloseMonitor, {"monitor-off"}, {}, true},
        {T::Reminder, {}, {"reminder-popup"}, true},
        {T::TimeSync, {}, {"time-sync"}, true},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.system.connections = {7, 9};
        EXPECT_EQ(f.executor.PerformTask(c.kind), c.returned) << TaskCode(c.kind);
        EXPECT_EQ(f.system.actions, c.actions) << TaskCode(c.kind);
        EXPECT_EQ(f.host.log, c.hostLog) << TaskCode(c.kind);
    }
}

TEST(Executor, NoSecondLockScreen) {
    Fixture f;
    f.host.lockShown = true;
    f.executor.PerformTask(T::Lock);
    EXPECT_TRUE(f.system.actions.empty());
    EXPECT_TRUE(f.host.log.empty());
}

TEST(Executor, ClosesWindowsByTitleAndEndsProcessesByExactName) {
    for (bool force : {false, true}) {
        Fixture f;
        f.settings.SetFlag(SettingsFlag::ForceCloseProgram, force);
        f.host.lists[ExecutorList::ClosePrograms] = {
            {"notepad.exe", true}, {"Untitled - Notepad", true}, {"calc.exe", false}};
        f.system.windows = {{"notepad.exe", 11}, {"Untitled - Notepad", 12}};
        f.system.processes = {{100, "notepad.exe"}, {101, "Notepad.exe"}, {102, "calc.exe"}, {103, "notepad.exe"}};
        EXPECT_TRUE(f.executor.PerformTask(T::CloseProgram));
        const std::string msg = force ? "WM_QUIT" : "WM_CLOSE";
        EXPECT_EQ(f.system.actions, (std::vector<std::string>{
                                        "close-window title=\"notepad.exe\" message=" + msg,
                                        "terminate pid=100 name=\"notepad.exe\"",
                                        "terminate pid=103 name=\"notepad.exe\"",
                                        "close-window title=\"Untitled - Notepad\" message=" + msg,
                                    }));
    }
}

TEST(Executor, OpensTickedFilesInTheirFolderResolvingOnlyLowerCaseShortcuts) {
    Fixture f;
    f.settings.SetFlag(SettingsFlag::ResolveShortcuts, true);
    f.host.lists[ExecutorList::OpenFiles] = {{"C:\\Docs\\plan.txt", true},
                                             {"C:\\Links\\tool.lnk", true},
                                             {"C:\\Links\\UP.LNK", true},
                                             {"C:\\x.txt", false},
                                             {"D:\\setup.exe", true}};
    f.system.shortcuts = {{"C:\\Links\\tool.lnk", "C:\\Tools\\tool.exe"}, {"C:\\Links\\UP.LNK", "C:\\up.exe"}};
    f.executor.PerformTask(T::OpenFile);
    EXPECT_EQ(f.system.actions, (std::vector<std::string>{
                                    "open path=\"C:\\Docs\\plan.txt\" folder=\"C:\\Docs\"",
                                    "open path=\"C:\\Tools\\tool.exe\" folder=\"C:\\Tools\"",
                                    "open path=\"C:\\Links\\UP.LNK\" folder=\"C:\\Links\"",
                                    // A drive's root, not the drive's current folder ("D:").
                                    "open path=\"D:\\setup.exe\" folder=\"D:\\\"",
                                }));

    Fixture g;  // resolving off: the shortcut itself is opened
    g.host.lists[ExecutorList::OpenFiles] = {{"C:\\Links\\tool.lnk", true}};
    g.system.shortcuts = f.system.shortcuts;
    g.executor.PerformTask(T::OpenFile);
    EXPECT_EQ(g.system.actions, (std::vector<std::string>{"open path=\"C:\\Links\\tool.lnk\" folder=\"C:\\Links\""}));
}

TEST(Executor, ChecksAskAndOfferTheEditor) {
    struct Case {
        const char* name;
        std::function<void(FakeHost&)> setup;
        T kind;
        PromptAnswer answer;
        const char* question;
        PromptIcon icon;
        std::vector<std::string> hostLog;
    } cases[] = {
        {"no lock password",
         [](FakeHost& h) { h.lockPassword = false; },
         T::Lock,
         PromptAnswer::Yes,
         "You didn't set the password, so you can not lock the system! Do you want to set passsword now?",
         PromptIcon::Information,
         {"set-password modal"}},
        {"empty close list",
         [](FakeHost&) {},
         T::CloseProgram,
         PromptAnswer::No,
         "You didn't add the program you want to close. Do you want to add now?",
         PromptIcon::Information,
         {}},
        {"nothing ticked to close",
         [](FakeHost& h) {
             h.lists[ExecutorList::ClosePrograms] = {{"a.exe", false}};
         },
         T::CloseProgram,
         PromptAnswer::Yes,
         "You didn't select the program you want to close. Do you want to select now?",
         PromptIcon::Information,
         {"edit cp.txt"}},
        {"empty open list",
         [](FakeHost&) {},
         T::OpenFile,
         PromptAnswer::Yes,
         "You didn't add the file you want to open. Do you want to add now?",
         PromptIcon::Information,
         {"edit of.txt"}},
        {"nothing ticked to open",
         [](FakeHost& h) {
             h.lists[ExecutorList::OpenFiles] = {{"C:\\a", false}};
         },
         T::OpenFile,
         PromptAnswer::No,
         "You didn't select the file you want to open. Do you want to select now?",
         PromptIcon::Information,
         {}},
        {"blank reminder text",
         [](FakeHost& h) { h.reminderText = "  "; },
         T::Reminder,
         PromptAnswer::Yes,
         "You didn't add any message text! Do you want to add now?",
         PromptIcon::Question,
         {"reminder-setup"}},
        {"sound without a file",
         [](FakeHost& h) {
             h.playSound = true;
             h.soundFile = " ";
         },
         T::Reminder,
         PromptAnswer::No,
         "You selected \"play sound\" check box in the reminder window, but you didn't add audio file! Do you want "
         "to add now?",
         PromptIcon::Question,
         {}},
    };
    for (const auto& c : cases) {
        Fixture f;
        c.setup(f.host);
        f.prompter.answers = {c.answer};
        EXPECT_FALSE(f.executor.CheckKind(c.kind)) << c.name;
        ASSERT_EQ(f.prompter.asked.size(), 1u) << c.name;
        EXPECT_EQ(f.prompter.asked[0].text, c.question) << c.name;
        EXPECT_EQ(f.prompter.asked[0].icon, c.icon) << c.name;
        EXPECT_EQ(f.prompter.asked[0].buttons, PromptButtons::YesNo) << c.name;
        EXPECT_EQ(f.host.log, c.hostLog) << c.name;
        EXPECT_FALSE(f.flags.ModalDialogOpen) << c.name;
    }
}

TEST(Executor, SelectionChecksStopAtTheFirstRefusal) {
    Fixture f;
    EXPECT_FALSE(f.executor.CheckSelection(TaskSelection{}));
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, "You didn't select the task will be performed!");
    EXPECT_EQ(f.prompter.asked[0].buttons, PromptButtons::Ok);

    Fixture g;
    g.host.lockPassword = false;
    TaskSelection s;
    s.Tick(T::Reminder);
    s.Tick(T::CloseProgram);
    s.Tick(T::Lock);
    EXPECT_FALSE(g.executor.CheckSelection(s));
    ASSERT_EQ(g.prompter.asked.size(), 1u);  // the lock check refused; the others were not asked
    EXPECT_NE(g.prompter.asked[0].text.find("password"), std::string::npos);

    Fixture h;
    h.host.lists[ExecutorList::ClosePrograms] = {{"a.exe", true}};
    EXPECT_TRUE(h.executor.CheckSelection(s));
    EXPECT_TRUE(h.prompter.asked.empty());
}

TEST(Executor, AtOnceWithReminderAnswersAndExitAfterTask) {
    struct Case {
        bool remind, noWarning, exitAfter;
        int answer;
        T kind;
        std::vector<std::string> hostLog;
        std::vector<std::string> actions;
    } cases[] = {
        {false, false, false, kReminderOk, T::CloseMonitor, {}, {"monitor-off"}},
        {true,
         false,
         false,
         kReminderOk,
         T::CloseMonitor,
         {"suspend", "pre-task-reminder 109 modal", "resume"},
         {"monitor-off"}},
        {true,
         false,
         false,
         kReminderCancel,
         T::CloseMonitor,
         {"suspend", "pre-task-reminder 109 modal", "resume"},
         {}},
        {true, true, false, kReminderOk, T::CloseMonitor, {}, {"monitor-off"}},
        {false, false, true, kReminderOk, T::CloseMonitor, {"close"}, {"monitor-off"}},
        {true,
         false,
         true,
         kReminderOk,
         T::Shutdown,
         {"suspend", "pre-task-reminder 100 modal", "resume", "cancel", "close"},
         {"privilege SeShutdownPrivilege", "shutdown flags=13"}},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.settings.SetFlag(SettingsFlag::RemindBeforeTask, c.remind);
        f.settings.SetFlag(SettingsFlag::NoWarningWhenImmediate, c.noWarning);
        f.settings.SetFlag(SettingsFlag::ExitAfterTask, c.exitAfter);
        f.host.reminderAnswer = c.answer;
        f.executor.AtOnce(c.kind);
        EXPECT_EQ(f.host.log, c.hostLog);
        EXPECT_EQ(f.system.actions, c.actions);
        EXPECT_FALSE(f.flags.ModalDialogOpen);
    }
}

TEST(Executor, AtOnceRefusedByItsCheckDoesNothing) {
    Fixture f;
    f.settings.SetFlag(SettingsFlag::RemindBeforeTask, true);
    f.executor.AtOnce(T::OpenFile);
    EXPECT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_TRUE(f.host.log.empty());
    EXPECT_TRUE(f.system.actions.empty());
}

// The check's question may stay open for minutes: the schedule's seconds go on meanwhile,
// and a second "At once" is refused while it is open.
TEST(Executor, AtOnceCheckQuestionHoldsNoSchedule) {
    Fixture f;
    std::vector<bool> sequenceRunning;
    f.prompter.whileOpen = [&] {
        sequenceRunning.push_back(f.flags.TaskSequenceRunning);
        f.executor.AtOnce(T::CloseProgram);
    };
    f.executor.AtOnce(T::OpenFile);
    EXPECT_EQ(sequenceRunning, std::vector<bool>{false});
    EXPECT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_TRUE(f.system.actions.empty());
}

TEST(Executor, CloseMonitorHotkeyWaitsForEveryKeyToBeReleased) {
    struct Case {
        const char* entry;
        std::map<int, bool> down;
        bool released;
    } cases[] = {
        {"110123", {{123, true}}, false},   // F12 still down
        {"110123", {{0x11, true}}, false},  // Ctrl still down
        {"110123", {{0x12, true}}, false},  // Alt still down
        {"110123", {{0x10, true}}, true},   // Shift is not part of it
        {"111123", {{0x10, true}}, false}, {"110123", {}, true}, {"001077", {{0x11, true}, {0x12, true}}, true},
    };
    for (const auto& c : cases) {
        FakeSystem s;
        s.keysDown = c.down;
        EXPECT_EQ(Executor::HotkeyReleased(c.entry, s), c.released) << c.entry;
    }
}

}  // namespace
}  // namespace vlm
