/*
 * Drives the reminder windows as a user would and checks what they show, answer and store. Real
 * windows are created, while the clock, sound, config file, prompts and file dialogs are fakes, so
 * no test depends on the user's own settings. A test fills a fixture, opens a window modally under
 * a script or modelessly, sends or posts messages, lets the queue drain, then reads captions and
 * results. The stored values have to be in place before a window opens, since it is filled from
 * them as it is made. The captions are also checked for cut text at three DPI settings, with a
 * screenshot saved for each.
 */
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_sound.h"
#include "platform/fakes/memory_config_file.h"
#include "platform/fakes/scripted_file_dialogs.h"
#include "platform/fakes/scripted_prompter.h"
#include "support/caption_fit.h"
#include "support/dialog_script.h"
#include "support/process.h"
#include "support/scratch.h"
#include "support/screenshot.h"
#include "ui/execution/pre_task_reminder_dialog.h"
#include "ui/execution/reminder_ids.h"
#include "ui/execution/reminder_windows.h"
#include "ui/execution/window_helpers.h"

namespace vlm {
namespace {

using T = TaskKind;

// Pumps until the window has gone; the milliseconds that took, or -1 after the limit.
int msUntilClosed(HWND window, DWORD limitMs) {
    const DWORD start = GetTickCount();
    if (!test::WaitFor([&] { return !IsWindow(window); }, limitMs, window)) return -1;
    // Unsigned subtraction stays right even if the tick count wraps round to zero during the wait.
    return static_cast<int>(GetTickCount() - start);
}

void saveScreenshot(HWND window, const std::string& name) {
    // The name is joined straight on to the folder, so the folder's path has to end in a
    // separator.
    test::SaveWindowBitmap(window, test::NewScratchFolder("screens") + name + ".bmp");
}

// The keys are posted, not sent, so they pass through the message queue, where a dialog's loop can
// turn Esc into a cancel. A sent key would go straight to the control's window procedure. They go
// to the focused window as real typing would, or to the dialog when this thread has no focus.
void pressKey(HWND dialog, WPARAM vk) {
    HWND focus = GetFocus();
    PostMessageA(focus ? focus : dialog, WM_KEYDOWN, vk, 0);
    // Bits 30 and 31 mark a key that was down and is now being released, as a real WM_KEYUP does.
    PostMessageA(focus ? focus : dialog, WM_KEYUP, vk, 0xC0000000);
    test::PumpDialog(dialog);
}

int clientHeight(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return r.bottom;
}

// audio is built from sound and clock, so both must be declared before it: members are made in the
// order of declaration and destroyed in reverse.
struct Sounds {
    FakeClock clock;
    FakeSound sound;
    Audio audio{sound, clock};
    AppSettings settings = AppSettings::Defaults();
};

// Ticks Close monitor first and Lock second. The window lists Lock first, so the expected names
// also show that the order of ticking does not decide the order on screen.
TaskSelection lockAndCloseMonitor() {
    TaskSelection selection;
    selection.Tick(T::CloseMonitor);
    selection.Tick(T::Lock);
    return selection;
}

// --- frmTx -----------------------------------------------------------------------------------

TEST(PreTaskReminderDialog, NamesTheChosenKindsAndAnswersOkByItselfAfterItsTime) {
    Sounds s;
    s.settings.SettingsChoices[0] = 0;  // one second: the window answers on its second tick
    std::string time, label, names;
    bool restartShown = false;
    // Show() does not return until the window has closed, so the texts are read by a script step
    // while it is open and compared afterwards. The locals are captured by reference and outlive
    // the script.
    std::vector<test::DialogScript::Step> steps{[&](HWND dialog) {
        time = WindowText(GetDlgItem(dialog, TxLabelId(1)));
        label = WindowText(GetDlgItem(dialog, TxLabelId(0)));
        names = WindowText(GetDlgItem(dialog, TxLabelId(2)));
        restartShown = IsWindowVisible(GetDlgItem(dialog, TxButtonId(2))) != FALSE;
    }};
    steps.resize(40, [](HWND) {});  // about six seconds, then the script would cancel
    test::DialogScript script(steps, "Reminder");
    AppPreTaskReminder reminder(s.audio, s.settings);
    const DWORD start = GetTickCount();
    const int answer = reminder.Show(nullptr, lockAndCloseMonitor(), 0);
    const DWORD took = GetTickCount() - start;
    EXPECT_EQ(answer, kReminderOk);
    // Two one-second ticks come to about 2000 ms. The lower limit leaves some room for timer
    // jitter but still rules out an answer on the first tick, and the upper one rules out the
    // script's own cancel.
    EXPECT_GE(took, 1800u);
    EXPECT_LT(took, 4000u);
    EXPECT_EQ(time, "00Minutes\r\n01Seconds");
    EXPECT_EQ(label, "The task to be performed");
    EXPECT_EQ(names, "\r\nLock\r\nClose monitor");
    EXPECT_TRUE(restartShown);
}

TEST(PreTaskReminderDialog, EscAnswersCancelAndRestartTasksAnswersRestart) {
    // 0 is no key at all here: it selects the pass that clicks the restart button.
    for (int key : {VK_ESCAPE, 0}) {
        Sounds s;
        PreTaskReminderDialog dialog(s.audio, s.settings, lockAndCloseMonitor(), 0);
        HWND hwnd = dialog.CreateModeless(nullptr);
        ASSERT_NE(hwnd, nullptr);
        test::PumpDialog(hwnd);
        if (key)
            pressKey(hwnd, static_cast<WPARAM>(key));
        else
            SendMessageA(GetDlgItem(hwnd, TxButtonId(2)), BM_CLICK, 0, 0);
        test::PumpDialog(hwnd);
        EXPECT_FALSE(IsWindow(hwnd));
        // The window is gone by now, but the dialog object still holds its answer.
        EXPECT_EQ(dialog.Result(), key ? kReminderCancel : kReminderRestart);
    }
}

TEST(PreTaskReminderDialog, AnAtOnceRequestNamesItsKindAloneWithoutRestartTasks) {
    Sounds s;
    // Opened only to have a height to compare with: the at-once window has to be the shorter of
    // the two.
    PreTaskReminderDialog timed(s.audio, s.settings, lockAndCloseMonitor(), 0);
    HWND timedWindow = timed.CreateModeless(nullptr);
    // The request decides the name shown, not the selection: Lock and Close monitor are ticked,
    // yet the window must say Hibernate.
    PreTaskReminderDialog atOnce(s.audio, s.settings, lockAndCloseMonitor(), kAtOnceRequest + 7);
    HWND hwnd = atOnce.CreateModeless(nullptr);
    ASSERT_NE(hwnd, nullptr);
    test::PumpDialog(hwnd);
    EXPECT_EQ(WindowText(GetDlgItem(hwnd, TxLabelId(2))), "\r\nHibernate");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(hwnd, TxButtonId(2))));
    EXPECT_LT(clientHeight(hwnd), clientHeight(timedWindow));
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_SYSMENU, 0);  // no close box
}

// "&Postpone" answers with the span chosen beside it (10 minutes unless changed); the count
// stops while the list is dropped down; an "At once" request offers no postponing.
TEST(PreTaskReminderDialog, PostponeAnswersWithTheChosenSpanAndTheCountWaitsForTheList) {
    // -1 leaves the preselected span alone; 3 picks the fourth entry of the list.
    for (int index : {-1, 3}) {
        Sounds s;
        PreTaskReminderDialog dialog(s.audio, s.settings, lockAndCloseMonitor(), 0);
        HWND hwnd = dialog.CreateModeless(nullptr);
        ASSERT_NE(hwnd, nullptr);
        test::PumpDialog(hwnd);
        HWND spans = GetDlgItem(hwnd, kTxPostponeSpanId);
        ASSERT_TRUE(IsWindowVisible(spans));
        EXPECT_EQ(WindowText(GetDlgItem(hwnd, kTxPostponeId)), "&Postpone");
        EXPECT_EQ(SendMessageA(spans, CB_GETCOUNT, 0, 0), 5);
        EXPECT_EQ(SendMessageA(spans, CB_GETCURSEL, 0, 0), 1);
        if (index >= 0) {
            // CB_SETCURSEL does not notify the parent, so the dialog gets no CBN_SELCHANGE here
            // and has to find the new choice some other way.
            SendMessageA(spans, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            // The list is not really opened; the dialog is just told so with the notification a
            // combo box would send.
            SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(kTxPostponeSpanId, CBN_DROPDOWN), reinterpret_cast<LPARAM>(spans));
            // KillTimer returns zero when the window has no timer of that number, so a failure
            // here means that the count was still running.
            EXPECT_FALSE(KillTimer(hwnd, 1));  // the count's timer is off while the list is down
            SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(kTxPostponeSpanId, CBN_CLOSEUP), reinterpret_cast<LPARAM>(spans));
        }
        SendMessageA(GetDlgItem(hwnd, kTxPostponeId), BM_CLICK, 0, 0);
        test::PumpDialog(hwnd);
        EXPECT_FALSE(IsWindow(hwnd));
        // Minutes are added to the base code: entry 3 gives kReminderPostpone + 30, and the
        // untouched entry 1 gives kReminderPostpone + 10.
        EXPECT_EQ(dialog.Result(), kReminderPostpone + (index >= 0 ? 30 : 10));
    }
    Sounds s;
    PreTaskReminderDialog atOnce(s.audio, s.settings, lockAndCloseMonitor(), kAtOnceRequest + 7);
    HWND hwnd = atOnce.CreateModeless(nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetDlgItem(hwnd, kTxPostponeId), nullptr);
    EXPECT_EQ(GetDlgItem(hwnd, kTxPostponeSpanId), nullptr);
}

TEST(PreTaskReminderDialog, EveryCaptionShowsWholeAt100150And200Percent) {
    for (UINT dpi : {96u, 144u, 192u}) {
        // Both layouts are covered: 0 is the timed window with postponing and restart, the other
        // the smaller at-once window.
        for (int request : {0, kAtOnceRequest + 0}) {
            SCOPED_TRACE(std::to_string(dpi) + " request " + std::to_string(request));
            Sounds s;
            PreTaskReminderDialog dialog(s.audio, s.settings, lockAndCloseMonitor(), request);
            HWND hwnd = dialog.CreateModeless(nullptr);
            ASSERT_NE(hwnd, nullptr);
            test::PumpDialog(hwnd);
            test::ChangeDpi(hwnd, dpi);
            // CutCaptions gives a line for each caption that does not fit. ADD_FAILURE does not
            // end the test, so they are all reported and the screenshot is still taken.
            for (const auto& line : test::CutCaptions(hwnd, dpi)) ADD_FAILURE() << line;
            // 96 DPI is 100 percent, so 144 * 100 / 96 names the file with 150.
            saveScreenshot(hwnd, "frmTx-" + std::to_string(request) + "-" + std::to_string(dpi * 100 / 96));
        }
    }
}

// --- FrmWzts2 --------------------------------------------------------------------------------

struct ReminderFixture : Sounds {
    MemoryConfigFile config;
    PerEntryState perEntry;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    AppReminderWindows windows{config, perEntry, prompter, dialogs, audio, settings};

    // In message, "||" marks a line break. boxes has one digit for each check box, and the second
    // is "&Play sound": clearing that box turns "110" into "100".
    void store(const std::string& message, int delay, const std::string& boxes = "100") {
        WriteText(config, ConfigKey::ReminderText, message);
        WriteInt(config, ConfigKey::ReminderComboBox, delay);
        WriteText(config, ConfigKey::ReminderCheckBox, boxes);
    }
};

TEST(ReminderPopup, ShowsAMessageStoredAsTwoLinesAndClosesItselfAfterItsDelay) {
    ReminderFixture f;
    f.store("Time to go||Lights off", 1);
    f.windows.ShowPopup();
    // A fatal check, because the next line reads the first element.
    ASSERT_EQ(f.windows.Popups().size(), 1u);
    HWND popup = f.windows.Popups()[0];
    EXPECT_EQ(WindowText(popup), "Reminder");
    HWND text = GetDlgItem(popup, kPopupTextId);
    EXPECT_EQ(WindowText(text), "Time to go\r\nLights off");
    EXPECT_EQ(SendMessageA(text, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(WindowText(GetDlgItem(popup, kPopupCloseId)), "&Close(1)");
    EXPECT_NE(GetWindowLongPtrA(popup, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);  // "Always on top" by default
    // A delay of one second: closed on the second tick.
    const int took = msUntilClosed(popup, 5000);
    EXPECT_GE(took, 1500);
    // A popup that closes by itself must also leave the list, or the list would keep a dead
    // handle.
    EXPECT_TRUE(f.windows.Popups().empty());
}

TEST(ReminderPopup, EachPerformanceMakesOneMoreAndEscClosesOne) {
    ReminderFixture f;
    // With a delay of 0 there is no count, so both popups stay until something closes them and the
    // caption has no number.
    f.store("a", 0);
    f.windows.ShowPopup();
    f.windows.ShowPopup();
    ASSERT_EQ(f.windows.Popups().size(), 2u);
    HWND first = f.windows.Popups()[0];
    EXPECT_EQ(WindowText(GetDlgItem(first, kPopupCloseId)), "&Close");
    // pressKey posts to the window with the focus. Without this line the Esc could go to the
    // second popup, which was opened later.
    SetFocus(GetDlgItem(first, kPopupCloseId));
    pressKey(first, VK_ESCAPE);
    EXPECT_FALSE(IsWindow(first));
    ASSERT_EQ(f.windows.Popups().size(), 1u);
    f.windows.CloseAll();
    EXPECT_TRUE(f.windows.Popups().empty());
}

TEST(ReminderPopup, EveryCaptionShowsWholeAt100150And200Percent) {
    for (UINT dpi : {96u, 144u, 192u}) {
        SCOPED_TRACE(dpi);
        ReminderFixture f;
        // 59 is the longest delay in the setup list, and its two digits make a wider close caption
        // than a one-digit delay.
        f.store("Meeting at ten||Room 4", 59);
        f.windows.ShowPopup();
        ASSERT_EQ(f.windows.Popups().size(), 1u);
        HWND popup = f.windows.Popups()[0];
        test::ChangeDpi(popup, dpi);
        for (const auto& line : test::CutCaptions(popup, dpi)) ADD_FAILURE() << line;
        saveScreenshot(popup, "FrmWzts2-" + std::to_string(dpi * 100 / 96));
    }
}

// --- FrmWzts ---------------------------------------------------------------------------------

struct SetupFixture : ReminderFixture {
    std::unique_ptr<ReminderSetupDialog> dialog;
    HWND hwnd = nullptr;

    void open() {
        dialog = std::make_unique<ReminderSetupDialog>(config, perEntry, prompter, dialogs, audio, settings);
        hwnd = dialog->CreateModeless(nullptr);
        ASSERT_NE(hwnd, nullptr);
        test::PumpDialog(hwnd);
    }
    HWND control(int id) const { return GetDlgItem(hwnd, id); }
    void click(int id) {
        // A sent BM_CLICK returns after the button's handler has run; pumping then deals with
        // whatever that handler posted.
        SendMessageA(control(id), BM_CLICK, 0, 0);
        test::PumpDialog(hwnd);
    }
};

TEST(ReminderSetupDialog, ShowsTheStoredSettingsAndOkStoresTheChanges) {
    SetupFixture f;
    f.store("one||two", 7, "110");
    WriteText(f.config, ConfigKey::ReminderSound, "C:\\ding.wav");
    f.open();
    EXPECT_EQ(WindowText(f.hwnd), "Reminder");
    EXPECT_EQ(WindowText(f.control(WztsTextId(0))), "one\r\ntwo");
    EXPECT_EQ(SendMessageA(f.control(kWztsDelayId), CB_GETCURSEL, 0, 0), 7);
    // The list runs from 0 to 59 seconds, so an entry's index is also its delay: the stored 7
    // selects index 7.
    EXPECT_EQ(SendMessageA(f.control(kWztsDelayId), CB_GETCOUNT, 0, 0), 60);
    EXPECT_EQ(SendMessageA(f.control(WztsCheckId(1)), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(IsWindowEnabled(f.control(WztsButtonId(4))));
    EXPECT_EQ(WindowText(f.control(WztsTextId(1))), "C:\\ding.wav");

    // "&Play sound" off: the sound row can no longer be used.
    f.click(WztsCheckId(1));
    for (int id : {WztsCheckId(2), WztsTextId(1), WztsButtonId(3), WztsButtonId(4), WztsButtonId(5)})
        EXPECT_FALSE(IsWindowEnabled(f.control(id))) << id;
    // An edit control parts its lines with CR LF, and each pair is stored as "||", so three lines
    // become "x||y||z".
    SetWindowTextA(f.control(WztsTextId(0)), "x\r\ny\r\nz");
    f.click(WztsButtonId(0));
    EXPECT_FALSE(IsWindow(f.hwnd));
    EXPECT_EQ(ReadText(f.config, ConfigKey::ReminderText), "x||y||z");
    EXPECT_EQ(ReadText(f.config, ConfigKey::ReminderCheckBox), "100");
}

TEST(ReminderSetupDialog, AnEntrysOwnSettingsAreEditedInPerEntryData) {
    SetupFixture f;
    // The first element is the message, in the same "||" form as in the config file.
    f.perEntry.PerEntryData = {"entry||text", "3", "0", "0", "0", ""};
    // With this flag set the dialog works on the entry's own data and not on the shared settings.
    f.perEntry.PerEntryDataActive = true;
    f.open();
    EXPECT_EQ(WindowText(f.control(WztsTextId(0))), "entry\r\ntext");
    f.click(WztsButtonId(1));  // Apply
    EXPECT_TRUE(IsWindow(f.hwnd));
    EXPECT_TRUE(f.perEntry.PerEntryDataChanged);
    // Apply must not create the shared section, or one entry's settings would become the settings
    // for all.
    EXPECT_FALSE(f.config.HasSection("Reminder"));
}

TEST(ReminderSetupDialog, EveryCaptionShowsWholeAt100150And200Percent) {
    for (UINT dpi : {96u, 144u, 192u}) {
        SCOPED_TRACE(dpi);
        SetupFixture f;
        f.store("Meeting at ten||Room 4", 5, "110");
        f.open();
        test::ChangeDpi(f.hwnd, dpi);
        for (const auto& line : test::CutCaptions(f.hwnd, dpi)) ADD_FAILURE() << line;
        saveScreenshot(f.hwnd, "FrmWzts-" + std::to_string(dpi * 100 / 96));
    }
}

}  // namespace
}  // namespace vlm
