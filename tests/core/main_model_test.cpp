#include "core/shell/main_model.h"

#include <gtest/gtest.h>

#include <utility>

#include "base/errors.h"
#include "core/config/text_table.h"

#include "core/editors/monitor_settings.h"
#include "platform/fakes/fake_file_helpers.h"
#include "platform/fakes/fake_system.h"
#include "platform/fakes/latin1_code_page.h"
#include "platform/fakes/memory_config_file.h"
#include "platform/fakes/scripted_file_dialogs.h"
#include "core/config/config_store.h"
#include "core/desktop/window_geometry.h"
#include "support/program_rig.h"
#include "test_support.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/scripted_prompter.h"

namespace vlm {
namespace {

using T = TaskKind;
using K = ScheduleKind;

// The program with the close list "a.exe" (ticked) beside it.
struct World : test::ProgramRig {
    World() { files.Put("C:\\App\\cp.txt", "1a.exe\r\n"); }
};

std::vector<T> chosen(const test::RecordingView& w) {
    std::vector<T> out;
    for (int i = 0; i < kTaskKindCount; ++i)
        if (w.boxes[i]) out.push_back(static_cast<T>(i));
    return out;
}

TEST(CommandLine, ParsesTheWholeGrammar) {
    struct Case {
        const char* arg;
        CommandLine::Type type;
        std::optional<T> task;
        char digit;
        std::string fields;
        std::string drives;
    } cases[] = {
        {"", CommandLine::Type::None, {}, 0, "", ""},
        {"   ", CommandLine::Type::None, {}, 0, "", ""},
        {" ocd ", CommandLine::Type::OpenCd, {}, 0, "", ""},
        {"CCDf", CommandLine::Type::CloseCd, {}, 0, "", "F"},
        {"OCDEF", CommandLine::Type::OpenCd, {}, 0, "", "EF"},
        {"s", CommandLine::Type::Start, {}, 0, "", ""},
        {"sd", CommandLine::Type::AtOnce, {}, 0, "", ""},
        {"SD 0 1,30,0", CommandLine::Type::Task, T::Shutdown, '0', "1,30,0", ""},
        {"R 0 1,30,0", CommandLine::Type::Task, T::Restart, '0', "1,30,0", ""},
        {"R0 1,0,0", CommandLine::Type::Task, {}, '1', ",0,0", ""},
        {"cm 8 0,0,0,5,Untitled, Notepad", CommandLine::Type::Task, T::CloseMonitor, '8', "0,0,0,5,Untitled, Notepad",
         ""},
        {"XX", CommandLine::Type::Task, {}, 0, "", ""},
    };
    for (const auto& c : cases) {
        CommandLine cmd = ParseCommandLine(c.arg);
        EXPECT_EQ(cmd.type, c.type) << c.arg;
        if (c.type == CommandLine::Type::Task) {
            EXPECT_EQ(cmd.task, c.task) << c.arg;
            EXPECT_EQ(cmd.scheduleDigit, c.digit) << c.arg;
            EXPECT_EQ(cmd.fieldText, c.fields) << c.arg;
        }
        if (c.type == CommandLine::Type::OpenCd || c.type == CommandLine::Type::CloseCd) {
            EXPECT_EQ(cmd.drives, c.drives) << c.arg;
        }
    }
    EXPECT_EQ(ParseCommandLine("sd").kind, T::Shutdown);
    EXPECT_EQ(ParseCommandLine(" ts ").kind, T::TimeSync);
    auto title = CommandFields(ParseCommandLine("C 8 1,0,0,30,Report, final, v2"), K::MonitorProgram);
    EXPECT_EQ(title, (std::vector<std::string>{"1", "0", "0", "30", "Report, final, v2"}));
}

TEST(CommandLine, TaskCommandsSetTheWindowAndStart) {
    struct Case {
        const char* arg;
        std::vector<T> boxes;
        K kind;
        std::vector<int> lists;  // positions of Cbo(0)..Cbo(10)
        bool running;
    } cases[] = {
        {"SD 0 1,30,0", {T::Shutdown}, K::Countdown, {0, 1, 30, 0, 0, 0, 59, 0, 0, 0, 0}, true},
        {"SD 0 0,0,30", {T::Shutdown}, K::Countdown, {0, 0, 0, 30, 0, 0, 59, 0, 0, 0, 0}, true},
        {"R0 1,0,0", {}, K::Idle, {1, 0, 0, 59, 0, 0, 0, 0, 0, 0, 0}, false},
        {"CM 1 0,2,x", {T::CloseMonitor}, K::Idle, {1, 0, 0, 59, 0, 2, 59, 0, 0, 0, 0}, true},
        {"CM 0 100,60,-1", {T::CloseMonitor}, K::Countdown, {0, 0, 0, 59, 0, 0, 59, 0, 0, 0, 0}, true},
        {"H 2 31,23,59,58", {T::Hibernate}, K::RunningOnce, {2, 0, 0, 59, 0, 0, 59, 30, 23, 59, 58}, true},
        {"H 2 0,24,5,5", {T::Hibernate}, K::RunningOnce, {2, 0, 0, 59, 0, 0, 59, 0, 0, 5, 5}, true},
        {"CM 9 1,2,3", {T::CloseMonitor}, K::Countdown, {0, 1, 2, 3, 0, 0, 59, 0, 0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        World w;
        w.view.SetTaskBox(T::Lock, true);
        w.model.TaskBoxChanged(T::Lock, true);
        EXPECT_TRUE(w.model.RunCommandLine(c.arg));
        EXPECT_EQ(chosen(w.view), c.boxes) << c.arg;
        EXPECT_EQ(w.model.Kind(), c.kind) << c.arg;
        for (int i = 0; i < kScheduleFieldCount; ++i)
            EXPECT_EQ(w.model.Fields().positions[i], c.lists[i]) << c.arg << " list " << i;
        EXPECT_EQ(w.model.Running(), c.running) << c.arg;
    }
}

TEST(CommandLine, EditorKindsStoreWhatTheirOkStores) {
    World w;
    w.model.RunCommandLine("CM 3 135,0723,0060");
    GeneralGrid grid = LoadGeneralGrid(w.config);
    EXPECT_TRUE(grid[1] && grid[3] && grid[5]);
    EXPECT_FALSE(grid[0] || grid[2]);
    EXPECT_TRUE(grid[8 + 7] && grid[8 + 23]);
    EXPECT_TRUE(grid[33 + 0] && grid[93]);
    EXPECT_EQ(w.model.Kind(), K::MultiRunningGeneral);
    EXPECT_TRUE(w.model.Running());

    World m;
    m.model.RunCommandLine("cm 5 1,102400,0,0,10");
    MonitorSettings mem = LoadMonitorSettings(m.config, K::MonitorMemory);
    EXPECT_EQ(mem.positions, (std::vector<int>{0, 0, 10, 1}));
    EXPECT_EQ(mem.threshold.text, "102400");
    EXPECT_EQ(mem.threshold.history, (std::vector<std::string>{"102400"}));
    EXPECT_EQ(m.scheduler.monitor.Threshold, 102400);
    EXPECT_EQ(m.scheduler.counters.LeftTotal, 10);

    World c;
    c.model.RunCommandLine("CM 6 0,50,0,1,5");
    EXPECT_EQ(LoadMonitorSettings(c.config, K::MonitorCpu).positions, (std::vector<int>{0, 1, 5, 0, 50}));

    World n;
    n.model.RunCommandLine("CM 7 1,0,3.5,0,0,9");
    MonitorSettings net = LoadMonitorSettings(n.config, K::MonitorNetwork);
    EXPECT_EQ(net.positions, (std::vector<int>{0, 0, 9, 1, 0}));
    EXPECT_EQ(net.threshold.text, "0");  // refused with text 137
    ASSERT_FALSE(n.prompter.asked.empty());
    EXPECT_EQ(n.prompter.asked[0].text, "Please enter the integer between 1 and 2147483647");

    World p;
    p.model.RunCommandLine("CM 8 0,0,99,99,Invoice, March - Notepad");
    MonitorSettings prog = LoadMonitorSettings(p.config, K::MonitorProgram);
    EXPECT_EQ(prog.programName, "Invoice, March - Notepad");
    EXPECT_EQ(prog.positions, (std::vector<int>{0, 99, 99, 0}));
    EXPECT_EQ(p.scheduler.counters.LeftTotal, 99 * 60 + 99);
    EXPECT_EQ(p.scheduler.monitor.ProgramName, "Invoice, March - Notepad");
}

TEST(CommandLine, AtOnceLeavesTheSavedChoiceAlone) {
    World w;
    w.view.SetTaskBox(T::Reminder, true);
    w.model.TaskBoxChanged(T::Reminder, true);
    w.model.RunCommandLine("cm");
    EXPECT_EQ(w.system.actions, (std::vector<std::string>{"monitor-off"}));
    EXPECT_EQ(chosen(w.view), (std::vector<T>{T::Reminder}));
    EXPECT_FALSE(w.model.Running());
}

TEST(CommandLine, AHandedOverScheduleReplacesTheOneThatRunsAndAnAtOnceLeavesIt) {
    World w;
    w.model.RunStartupCommand("SD 0 0,0,30");
    ASSERT_TRUE(w.model.Running());
    w.model.RunHandedCommand("cm");
    EXPECT_EQ(w.system.actions, (std::vector<std::string>{"monitor-off"}));
    EXPECT_TRUE(w.model.Running());
    EXPECT_EQ(w.scheduler.counters.LeftTotal, 30);
    w.model.RunHandedCommand("CM 0 0,0,5");
    EXPECT_TRUE(w.model.Running());
    EXPECT_EQ(chosen(w.view), (std::vector<T>{T::CloseMonitor}));
    EXPECT_EQ(w.scheduler.counters.LeftTotal, 5);
    // No task kind: told as at start-up, and the countdown that runs is left as it is.
    w.model.RunHandedCommand("R0 1,0,0");
    ASSERT_EQ(w.prompter.asked.size(), 1u);
    EXPECT_EQ(w.prompter.asked[0].text, "You didn't select the task will be performed!");
    EXPECT_TRUE(w.model.Running());
    EXPECT_EQ(w.model.Kind(), K::Countdown);
    EXPECT_EQ(chosen(w.view), (std::vector<T>{T::CloseMonitor}));
    w.tick(6);
    EXPECT_EQ(w.system.actions, (std::vector<std::string>{"monitor-off", "monitor-off"}));
}

TEST(CommandLine, CdDoorsByLetter) {
    World w;
    w.model.SetCdDrives({"E:", "F:"});
    w.model.RunCommandLine("OCD");
    w.model.RunCommandLine("ccdf");
    w.model.RunCommandLine("OCDXE");
    EXPECT_EQ(w.system.actions, (std::vector<std::string>{
                                    "cd-open drive=E:", "cd-open drive=F:", "cd-close drive=F:", "cd-open drive=E:"}));
    World none;
    EXPECT_TRUE(none.model.RunCommandLine("OCD"));
    EXPECT_TRUE(none.system.actions.empty());
}

TEST(MainModel, StartRefusalsInOrder) {
    struct Case {
        const char* name;
        std::function<void(World&)> setup;
        std::string question;
        PromptAnswer answer;
        std::vector<std::string> log;
    } cases[] = {
        {"nothing chosen", [](World&) {}, "You didn't select the task will be performed!", PromptAnswer::Ok, {}},
        {"close list empty",
         [](World& w) {
             w.files.Put("C:\\App\\cp.txt", "");
             w.model.TaskBoxChanged(T::CloseProgram, true);
         },
         "You didn't add the program you want to close. Do you want to add now?",
         PromptAnswer::Yes,
         {"list editor"}},
        {"grid without a day",
         [](World& w) {
             w.model.TaskBoxChanged(T::CloseMonitor, true);
             w.model.SelectScheduleKind(K::MultiRunningGeneral);
         },
         "You didn't select the day you want to perform task. Do you want to select now?",
         PromptAnswer::Yes,
         {"editor Multi-Running(general)"}},
        {"grid without a minute",
         [](World& w) {
             w.model.TaskBoxChanged(T::CloseMonitor, true);
             w.model.SelectScheduleKind(K::MultiRunningGeneral);
             GeneralGrid g{};
             g[0] = g[8] = true;
             StoreGeneralGrid(w.config, g);
         },
         "You didn't select the minute you want to perform task. Do you want to select now?",
         PromptAnswer::No,
         {}},
        {"program monitor without a name",
         [](World& w) {
             w.model.TaskBoxChanged(T::CloseMonitor, true);
             w.model.SelectScheduleKind(K::MonitorProgram);
         },
         "You didn't specify the program you want to monitor. Do you want to add now?",
         PromptAnswer::No,
         {}},
        {"advanced without entries",
         [](World& w) { w.model.SelectScheduleKind(K::MultiRunningAdvanced); },
         "You don't add any task! Do you want to add now?",
         PromptAnswer::Yes,
         {"editor Multi-Running(advanced)"}},
        {"advanced without a checked entry",
         [](World& w) {
             w.model.SelectScheduleKind(K::MultiRunningAdvanced);
             w.files.Put("C:\\App\\mta.txt",
                         "000000Yearly Monthly Daily Hourly Minutely Per sec.     Close monitor     "
                         "task code:----000000000009\r\n");
         },
         "You added the task, but you didn't select it! Do you want to select the task now?",
         PromptAnswer::No,
         {}},
        {"advanced whose entries are all past",
         [](World& w) {
             w.model.SelectScheduleKind(K::MultiRunningAdvanced);
             w.files.Put("C:\\App\\mta.txt", "100000a     task code:2026123124606009\r\n");
         },
         "Warning: All the schedule time is before the current time! Tasks can't be performed!",
         PromptAnswer::Ok,
         {}},
        {"advanced lock entry without a lock password",
         [](World& w) {
             w.model.SelectScheduleKind(K::MultiRunningAdvanced);
             w.lockPassword = false;
             w.files.Put("C:\\App\\mta.txt",
                         "100000a     task code:----000000000009\r\n100000b     task code:----000000000004\r\n");
         },
         "You didn't set the password, so you can not lock the system! Do you want to set passsword now?",
         PromptAnswer::No,
         {}},
    };
    for (const auto& c : cases) {
        World w;
        c.setup(w);
        w.view.log.clear();
        w.prompter.answers = {c.answer};
        ControlStates before = w.view.states;
        EXPECT_FALSE(w.model.Start()) << c.name;
        ASSERT_EQ(w.prompter.asked.size(), 1u) << c.name;
        EXPECT_EQ(w.prompter.asked[0].text, c.question) << c.name;
        EXPECT_EQ(w.view.log, c.log) << c.name;
        EXPECT_EQ(w.view.states, before) << c.name;
        EXPECT_FALSE(w.model.Running()) << c.name;
        EXPECT_FALSE(w.flags.ModalDialogOpen) << c.name;
    }
}

TEST(MainModel, AdvancedStartRunsTheCheckedEntriesUntilTheyHavePassed) {
    World w;  // 2026-12-31 23:59:59
    w.model.SelectScheduleKind(K::MultiRunningAdvanced);
    w.model.TaskBoxChanged(T::Shutdown, true);  // the boxes play no part
    w.files.Put("C:\\App\\mta.txt",
                "100000a     task code:2027010101010109\r\n000000b     task code:----000000000000\r\n");
    ASSERT_TRUE(w.model.Start());
    EXPECT_TRUE(w.prompter.asked.empty());
    EXPECT_EQ(w.scheduler.RunningTimer(), EvaluationTimer::TmrTask3);
    EXPECT_EQ(w.scheduler.advanced, (std::vector<AdvancedRunEntry>{{"2027010101010109", 0}}));
    EXPECT_EQ(w.view.status[2], "Time left:Unknow");
    EXPECT_EQ(w.view.status[3], "Seconds left:Unknow");
    EXPECT_EQ(w.view.states, ControlStatesFor(true, K::MultiRunningAdvanced));
    w.tick(1);  // 2027-01-01 00:00:00: the monitor goes off and, every entry past, the run stops
    EXPECT_EQ(w.system.actions, std::vector<std::string>{action::MonitorOff()});
    EXPECT_FALSE(w.model.Running());
    EXPECT_EQ(w.view.states, ControlStatesFor(false, K::MultiRunningAdvanced));
}

TEST(MainModel, RunningStateAndCancelUndoIt) {
    World w;
    w.model.SelectScheduleKind(K::Idle);
    EXPECT_TRUE(w.view.statusTimer);
    w.model.TaskBoxChanged(T::CloseMonitor, true);
    ASSERT_TRUE(w.model.Start());
    EXPECT_FALSE(w.view.statusTimer);
    EXPECT_EQ(w.view.states, ControlStatesFor(true, K::Idle));
    EXPECT_FALSE(w.view.states.start);
    EXPECT_TRUE(w.view.states.cancel);
    EXPECT_FALSE(w.view.states.taskBoxes);
    EXPECT_FALSE(w.view.states.scheduleLists);
    w.model.Cancel();
    EXPECT_EQ(w.view.states, ControlStatesFor(false, K::Idle));
    EXPECT_TRUE(w.view.statusTimer);  // live figures again
    EXPECT_TRUE(w.view.trayReset);
    EXPECT_EQ(w.scheduler.repeat.Phase, 0);

    // The advanced kind keeps its task boxes disabled but their states intact.
    w.model.SelectScheduleKind(K::MultiRunningAdvanced);
    EXPECT_FALSE(w.view.panel.taskBoxesEnabled);
    EXPECT_FALSE(w.view.states.taskBoxes);
    EXPECT_EQ(chosen(w.view), std::vector<T>{});
    w.model.SelectScheduleKind(K::Countdown);
    EXPECT_TRUE(w.view.states.taskBoxes);
}

TEST(MainModel, CountdownStartedFiresAndReturnsToIdle) {
    World w;
    w.model.TaskBoxChanged(T::CloseMonitor, true);
    w.model.SetField(ScheduleField::CountdownSeconds, 2);
    ASSERT_TRUE(w.model.Start());
    w.tick(3);
    EXPECT_EQ(w.system.actions, (std::vector<std::string>{"monitor-off"}));
    EXPECT_FALSE(w.model.Running());
    EXPECT_TRUE(w.view.states.start);
}

// A postponed firing shows its moment on the line of the time left (the tray tip's).
TEST(MainModel, PostponedUntilOnTheStatusLine) {
    World w;
    w.settings.SetFlag(SettingsFlag::RemindBeforeTask, true);
    w.view.reminderAnswer = kReminderPostpone + 10;
    w.model.TaskBoxChanged(T::CloseMonitor, true);
    w.model.SetField(ScheduleField::CountdownSeconds, 2);
    ASSERT_TRUE(w.model.Start());
    w.tick(3);  // fired at 00:00:02 and postponed
    EXPECT_EQ(w.model.ShownLine(2), "Postponed until 00:10");
    w.tick(1);
    EXPECT_EQ(w.model.ShownLine(2), "Postponed until 00:10");
    EXPECT_TRUE(w.system.actions.empty());
}

// The wake timer: set a minute before the next moment of a timed schedule while the setting
// is on, moved when the moment moves, cancelled at Cancel and at exit; a refusal told once.
TEST(MainModel, WakeTimerFollowsTheNextMoment) {
    ErrorHandler previous;
    std::vector<std::string> boxes;
    previous = SetErrorHandler([&](const std::string& text) { boxes.push_back(text); });
    for (bool on : {false, true}) {
        World w;
        w.settings.WakeForTasks = on;
        w.system.wakeTimerResult = System::WakeTimerResult::Refused;
        w.model.TaskBoxChanged(T::CloseMonitor, true);
        w.model.SelectScheduleKind(K::RunningOnce);
        w.model.SetField(ScheduleField::OnceDay, 0);  // 1 January, 00:30:00
        w.model.SetField(ScheduleField::OnceMinute, 30);
        ASSERT_TRUE(w.model.Start());
        w.tick(2);
        w.model.Cancel();
        ASSERT_TRUE(w.model.Start());
        w.model.SyncWakeTimer(true);  // exit
        const std::vector<std::string> expected =
            on ? std::vector<std::string>{"wake-timer \"2027-01-01 00:29:00\"", "wake-timer off",
                                          "wake-timer \"2027-01-01 00:29:00\"", "wake-timer off"}
               : std::vector<std::string>{};
        EXPECT_EQ(w.system.actions, expected) << on;
    }
    SetErrorHandler(previous);
    EXPECT_EQ(boxes, std::vector<std::string>{LoadText(Text::WakeTimerRefused)});
}

TEST(MainModel, NoTaskSequenceStartsInsideAnother) {
    // A firing that closes programs pumps messages; a Shutdown hotkey arriving then is
    // refused, and the closing goes on.
    World w;
    w.model.TaskBoxChanged(T::CloseProgram, true);
    w.model.SetField(ScheduleField::CountdownSeconds, 0);
    ASSERT_TRUE(w.model.Start());
    int pumps = 0;
    w.view.onPump = [&] {
        ++pumps;
        w.model.Hotkey(1);
    };
    w.tick(1);
    EXPECT_EQ(pumps, 1);  // the firing closed its program
    EXPECT_TRUE(w.system.actions.empty());
    EXPECT_TRUE(w.view.log.empty());  // the window was not closed

    // An "At once" that pumps messages: the running countdown's seconds wait until it is
    // over, then are caught up.
    World a;
    a.model.TaskBoxChanged(T::CloseMonitor, true);
    a.model.SetField(ScheduleField::CountdownSeconds, 1);
    ASSERT_TRUE(a.model.Start());
    a.view.onPump = [&] {
        a.tick(3);
        a.model.AtOnce(T::Shutdown);
    };
    a.model.AtOnce(T::CloseProgram);
    EXPECT_TRUE(a.system.actions.empty());
    a.view.onPump = nullptr;
    a.tick(1);
    EXPECT_EQ(a.system.actions, (std::vector<std::string>{"monitor-off"}));
}

TEST(MainModel, RightClickEditors) {
    using E = RightClickEditor;
    struct Case {
        T kind;
        bool ctrl, shift, alt;
        E editor;
    } cases[] = {
        {T::Lock, false, false, false, E::LockPictures},
        {T::Lock, true, false, false, E::SetPassword},
        {T::Lock, true, true, false, E::LockPictures},
        {T::Lock, true, false, true, E::LockPictures},
        {T::CloseProgram, true, false, false, E::ClosePrograms},
        {T::OpenFile, false, false, false, E::OpenFiles},
        {T::Reminder, true, false, false, E::ReminderSetup},
        {T::TimeSync, false, false, false, E::TimeSync},
        {T::Shutdown, false, false, false, E::None},
        {T::CloseMonitor, true, false, false, E::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorForRightClick(c.kind, c.ctrl, c.shift, c.alt), c.editor) << TaskCode(c.kind);
}

TEST(MainModel, HotkeysAreRefusedWhileADialogIsOpen) {
    World w;
    w.system.connections = {3};
    EXPECT_EQ(w.model.Hotkey(7), std::nullopt);  // Disconnect performed at once
    EXPECT_EQ(w.system.actions, (std::vector<std::string>{"hangup handle=3"}));
    EXPECT_EQ(w.model.Hotkey(0), HotkeyAction::ToggleMainWindow);
    EXPECT_EQ(w.model.Hotkey(10), HotkeyAction::WatchCloseMonitorKeys);
    w.flags.ModalDialogOpen = true;
    EXPECT_EQ(w.model.Hotkey(0), std::nullopt);
    EXPECT_EQ(w.model.Hotkey(7), std::nullopt);
    EXPECT_EQ(w.system.actions.size(), 1u);
    ASSERT_EQ(w.prompter.asked.size(), 2u);
    EXPECT_EQ(w.prompter.asked[1].text, "Please close the current window before use hotkey!");
}

TEST(MainModel, PanelFollowsTheKind) {
    EXPECT_EQ(PanelFor(K::Countdown), (PanelState{"Countdown", true, false, false, true, false, true}));
    EXPECT_EQ(PanelFor(K::Idle), (PanelState{"Idle", false, true, false, true, false, true}));
    EXPECT_EQ(PanelFor(K::RunningOnce), (PanelState{"Running once", false, false, true, false, false, true}));
    EXPECT_EQ(PanelFor(K::MultiRunningAdvanced),
              (PanelState{"Multi-Running(advanced)", false, false, false, false, true, false}));
    EXPECT_EQ(PanelFor(K::MonitorCpu), (PanelState{"Monitor CPU", false, false, false, false, true, true}));
}

TEST(MainModel, SavedStateRoundTripsAndTheLaterBoxWins) {
    World w;
    w.config.WriteConfigValue("Main", "ComboBox", "0299601500203030235959");
    w.config.WriteConfigValue("Main", "CheckBox", "000100010010");  // Standby, Hibernate, Reminder
    w.model.LoadMain();
    EXPECT_EQ(w.model.Kind(), K::RunningOnce);
    EXPECT_EQ(w.view.lists[1], 99);
    EXPECT_EQ(w.view.lists[2], 0);  // 60 is not in the list
    EXPECT_EQ(chosen(w.view), (std::vector<T>{T::Hibernate, T::Reminder}));
    w.model.SaveMain();
    EXPECT_EQ(w.config.ReadConfigText("Main", "CheckBox", ""), "000000010010");
    EXPECT_EQ(w.config.ReadConfigText("Main", "ComboBox", ""), "0299001500203030235959");
}

TEST(MainModel, CurrentDateTimeAndExitQuestion) {
    World w;
    w.model.CurrentDateTime();
    EXPECT_EQ(w.view.lists[7], 30);
    EXPECT_EQ(w.view.lists[8], 23);
    EXPECT_EQ(w.view.lists[9], 59);
    EXPECT_EQ(w.view.lists[10], 59);

    EXPECT_TRUE(w.model.ConfirmExit());  // nothing runs: no question
    EXPECT_TRUE(w.prompter.asked.empty());
    w.model.TaskBoxChanged(T::CloseMonitor, true);
    w.model.Start();
    w.prompter.answers = {PromptAnswer::Cancel, PromptAnswer::Ok};
    EXPECT_FALSE(w.model.ConfirmExit());
    EXPECT_TRUE(w.model.ConfirmExit());
    EXPECT_EQ(w.prompter.asked[0].text, "The timer is running. Do you want to exit?");
    EXPECT_EQ(w.prompter.asked[0].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(w.prompter.asked[0].icon, PromptIcon::Question);
    w.settings.SetFlag(SettingsFlag::ExitWithoutConfirm, true);
    EXPECT_TRUE(w.model.ConfirmExit());
    EXPECT_EQ(w.prompter.asked.size(), 2u);
}

TEST(MainModel, MemoryReleaseNeverAsksForMoreThanIsAvailable) {
    struct Case {
        std::uint64_t total, avail, largest;
        std::uint64_t requested;
        bool error;
    } cases[] = {
        {8ull << 20, 6ull << 20, 64ull << 20, 6ull << 20, false},
        {4ull << 20, 6ull << 20, 64ull << 20, (4ull << 20) + 1, false},
        {8ull << 20, 6ull << 20, 1ull << 20, 6ull << 20, true},
    };
    for (const auto& c : cases) {
        World w;
        ErrorRecorder errors;
        w.system.memory.totalPhys = c.total;
        w.system.memory.availPhys = c.avail;
        w.system.largestBlock = c.largest;
        w.model.ReleaseMemory();
        EXPECT_EQ(w.system.blocksRequested, (std::vector<std::uint64_t>{c.requested}));
        EXPECT_EQ(errors.errors.size(), c.error ? 1u : 0u);
        EXPECT_EQ(w.view.log, (std::vector<std::string>{"busy", "idle"}));
    }
}

}  // namespace
}  // namespace vlm

namespace vlm {
namespace {

TEST(WindowGeometry, RescueAndPull) {
    const int sw = 19200, sh = 15360;  // 1280 x 1024 pixels at 96 DPI
    struct Case {
        Rect in, rescued, pulled;
    } cases[] = {
        {{-10000, -10000, 5535, 5000}, {0, 0, 5535, 5000}, {0, 0, 5535, 5000}},
        {{-200, 100, 5535, 5000}, {-200, 100, 5535, 5000}, {0, 100, 5535, 5000}},
        {{20000, 16000, 5535, 5000}, {sw - 5535, sh - 5000, 5535, 5000}, {sw - 5535, sh - 5000, 5535, 5000}},
        {{18000, 14000, 5535, 5000}, {18000, 14000, 5535, 5000}, {sw - 5535, sh - 5000, 5535, 5000}},
        {{-5535, -5000, 5535, 5000}, {-5535, -5000, 5535, 5000}, {0, 0, 5535, 5000}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RescueWindow(c.in, sw, sh), c.rescued) << c.in.left << "," << c.in.top;
        EXPECT_EQ(PullOntoScreen(c.in, sw, sh), c.pulled) << c.in.left << "," << c.in.top;
    }
}

}  // namespace
}  // namespace vlm
