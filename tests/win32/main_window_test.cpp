#include "ui/shell/main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "core/test_support.h"
#include "platform/fakes/fake_system.h"
#include "platform/file_dialogs.h"
#include "platform/file_helpers.h"
#include "platform/fakes/memory_file_store.h"
#include "platform/fakes/memory_config_file.h"
#include "platform/fakes/memory_registry.h"
#include "core/config/config_store.h"
#include "support/caption_fit.h"
#include "support/dialog_script.h"
#include "support/fake_companions.h"
#include "support/scratch.h"
#include "support/screenshot.h"
#include "ui/common/dpi.h"
#include "ui/floating/floating_window.h"
#include "ui/shell/about_dialog.h"
#include "ui/shell/tray_menu.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/scripted_prompter.h"
#include "platform/fakes/scripted_file_dialogs.h"
#include "platform/fakes/fake_file_helpers.h"
#include "platform/fakes/latin1_code_page.h"
#include "platform/fakes/fake_data_protection.h"
#include "ui/settings/settings_dialog.h"
#include "ui/settings/settings_ids.h"

namespace vlm {
namespace {

// Control ids of the main window, as a user finds them by caption.
HWND childByText(HWND parent, const std::string& text) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char buffer[128];
        GetWindowTextA(c, buffer, sizeof buffer);
        if (text == buffer) return c;
    }
    return nullptr;
}

struct WindowFixture {
    FakeClock clock;
    FakeSystem system;
    MemoryConfigFile config;
    ScriptedPrompter prompter;
    ProgramFlags flags;
    AppSettings settings = AppSettings::Defaults();
    test::FakeCompanions companions;
    MemoryFileStore files;
    FakeFileHelpers fileHelpers;
    ScriptedFileDialogs dialogs;
    PerEntryState perEntry;
    Latin1CodePage ansi;
    ListServices lists{files, prompter, config, fileHelpers, dialogs, perEntry, "C:\\Velmora\\", ansi};
    MemoryRegistry registry;
    std::unique_ptr<MainProgram> program;
    MainWindow* window = nullptr;
    FloatingWindow* floating = nullptr;  // a real one in place of the fake

    void open(const std::string& commandLine = "") {
        Companions c = companions.companions();
        Companions withFloating{c.passwords,
                                c.preTaskReminder,
                                c.lockScreen,
                                c.reminders,
                                c.timeSync,
                                c.editors,
                                floating ? *floating : c.floating,
                                c.sound};
        program = std::make_unique<MainProgram>(
            MainWindowDeps{config, system, clock, flags, settings, prompter, withFloating, lists, registry});
        window = &program->window;
        ASSERT_TRUE(window->Create(commandLine));
        test::Pump();
    }
    ~WindowFixture() {
        if (window && window->hwnd()) {
            prompter.answers.push_front(PromptAnswer::Ok);  // the exit question, if asked
            SendMessageA(window->hwnd(), WM_CLOSE, 0, 0);
        }
        test::Pump();
    }
    HWND hwnd() const { return window->hwnd(); }
    HWND control(const std::string& caption) const { return childByText(hwnd(), caption); }
    void click(const std::string& caption) {
        HWND c = control(caption);
        ASSERT_NE(c, nullptr) << caption;
        SendMessageA(c, BM_CLICK, 0, 0);
        test::Pump();
    }
    bool enabled(const std::string& caption) const { return IsWindowEnabled(control(caption)) != FALSE; }
    bool menuEnabled(UINT id) const {
        return !(GetMenuState(window->trayMenu(), id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    }
    void screenshot(const std::string& name) {
        const std::string folder = test::NewScratchFolder("screens");
        test::SaveWindowBitmap(hwnd(), folder + name + ".bmp");
    }
};

TEST(MainWindow, StartWithNothingCheckedShowsText119AndChangesNothing) {
    WindowFixture f;
    f.open();
    f.screenshot("main-countdown");
    EXPECT_EQ(GetWindowTextLengthA(f.hwnd()), 7);  // "Velmora"
    f.click("St&art");
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, "You didn't select the task will be performed!");
    EXPECT_EQ(f.prompter.asked[0].icon, PromptIcon::Information);
    EXPECT_TRUE(f.enabled("St&art"));
    EXPECT_FALSE(f.enabled("C&ancel"));
    EXPECT_FALSE(f.window->scheduler().Running());
}

TEST(MainWindow, CountdownStartedByClickingAndCancelRestoresEveryControl) {
    WindowFixture f;
    f.open();
    f.click("Close &monitor");
    f.click("&Disconnect");
    EXPECT_TRUE(f.window->model().Selection().Has(TaskKind::CloseMonitor));
    f.click("&Shutdown");  // clears nothing of these two
    f.click("Loc&k");      // clears Shutdown
    EXPECT_EQ(SendMessageA(f.control("&Shutdown"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    f.click("Loc&k");  // untick again
    f.click("St&art");
    ASSERT_TRUE(f.window->scheduler().Running());
    f.screenshot("main-running");
    for (const char* caption :
         {"St&art", "About&...", "Setti&ngs...", "Release part of ph&ysical memory", "Close &monitor"})
        EXPECT_FALSE(f.enabled(caption)) << caption;
    for (const char* caption : {"C&ancel", "E&xit", "He&lp...", "&Hide", "Floating &window"})
        EXPECT_TRUE(f.enabled(caption)) << caption;
    EXPECT_FALSE(f.menuEnabled(kMenuStart));
    EXPECT_TRUE(f.menuEnabled(kMenuCancel));
    EXPECT_FALSE(f.menuEnabled(kMenuSettings));
    EXPECT_FALSE(f.menuEnabled(kMenuAbout));
    EXPECT_TRUE(f.menuEnabled(kMenuAtOnce + 9));

    f.click("C&ancel");
    EXPECT_FALSE(f.window->scheduler().Running());
    for (const char* caption :
         {"St&art", "About&...", "Setti&ngs...", "Release part of ph&ysical memory", "Close &monitor", "&Shutdown"})
        EXPECT_TRUE(f.enabled(caption)) << caption;
    EXPECT_FALSE(f.enabled("C&ancel"));
    EXPECT_TRUE(f.menuEnabled(kMenuStart));
    EXPECT_FALSE(f.menuEnabled(kMenuCancel));
}

// Keys typed into the focused control, pumped as the program's message loop does (the
// dialog manager's keyboard handling for the main window).
void typeKey(HWND main, WPARAM vk) {
    HWND focus = GetFocus();
    PostMessageA(focus ? focus : main, WM_KEYDOWN, vk, 0);
    PostMessageA(focus ? focus : main, WM_KEYUP, vk, 0xC0000000);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (IsWindow(main) && IsDialogMessageA(main, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

TEST(MainWindow, EnterPressesStartWhereverTheFocusIs) {
    for (const char* focused : {"schedule kinds", "&Shutdown", "St&art"}) {
        SCOPED_TRACE(focused);
        WindowFixture f;
        f.open();
        f.click("Close &monitor");
        HWND target = std::string(focused) == "schedule kinds" ? GetDlgItem(f.hwnd(), 1000) : f.control(focused);
        ASSERT_NE(target, nullptr);
        SetFocus(target);
        typeKey(f.hwnd(), VK_RETURN);
        EXPECT_TRUE(f.window->scheduler().Running());
        EXPECT_TRUE(f.prompter.asked.empty());
        // While the task runs, Cancel is the default button: Enter cancels it.
        SetFocus(GetDlgItem(f.hwnd(), 1000));
        typeKey(f.hwnd(), VK_RETURN);
        EXPECT_FALSE(f.window->scheduler().Running());
    }
}

TEST(MainWindow, EveryCaptionShowsWholeAt100150And200Percent) {
    for (UINT dpi : {96u, 144u, 192u}) {
        SCOPED_TRACE(dpi);
        WindowFixture f;
        f.open();
        test::ChangeDpi(f.hwnd(), dpi);
        HWND kinds = GetDlgItem(f.hwnd(), 1000);
        for (int kind : {2, 4, 8, 0}) {  // the panel's caption is the kind's name
            SendMessageA(kinds, CB_SETCURSEL, static_cast<WPARAM>(kind), 0);
            SendMessageA(f.hwnd(), WM_COMMAND, MAKEWPARAM(1000, CBN_SELCHANGE), reinterpret_cast<LPARAM>(kinds));
            for (const auto& line : test::CutCaptions(f.hwnd(), dpi)) ADD_FAILURE() << line;
            if (kind == 2 || kind == 0)
                f.screenshot("main-" + std::to_string(dpi * 100 / 96) + "-kind" + std::to_string(kind));
        }
        AboutDialog about;
        HWND box = about.CreateModeless(f.hwnd());
        ASSERT_NE(box, nullptr);
        test::ChangeDpi(box, dpi);
        for (const auto& line : test::CutCaptions(box, dpi)) ADD_FAILURE() << "About: " << line;
        test::SaveWindowBitmap(box,
                               test::NewScratchFolder("screens") + "about-" + std::to_string(dpi * 100 / 96) + ".bmp");
    }
}

TEST(MainWindow, ADamagedListIsReportedOncePerCheckAndOncePerAtOnce) {
    WindowFixture f;
    f.files.Put("C:\\Velmora\\cp.txt", "?broken\r\n1gone.exe\r\n");
    f.open();
    ErrorRecorder errors;
    f.click("Close &program");
    f.click("St&art");
    test::Pump();
    EXPECT_TRUE(f.window->scheduler().Running());
    EXPECT_EQ(errors.errors.size(), 1u);  // Start's check loaded the list once
    f.click("C&ancel");

    // The tray's "At once" > "Close program": its check and its action each load the list;
    // the same fault is told once.
    SendMessageA(f.hwnd(), WM_COMMAND, kMenuAtOnce + static_cast<int>(TaskKind::CloseProgram), 0);
    test::Pump();
    ASSERT_EQ(errors.errors.size(), 2u);
    EXPECT_EQ(errors.errors[1], errors.errors[0]);
    EXPECT_NE(errors.errors[0].find("C:\\Velmora\\cp.txt"), std::string::npos);
    EXPECT_TRUE(f.prompter.asked.empty());
}

TEST(MainWindow, ScheduleKindChoiceSwitchesThePanel) {
    WindowFixture f;
    f.open();
    HWND kinds = GetDlgItem(f.hwnd(), 1000);
    SendMessageA(kinds, CB_SETCURSEL, 2, 0);
    SendMessageA(f.hwnd(), WM_COMMAND, MAKEWPARAM(1000, CBN_SELCHANGE), reinterpret_cast<LPARAM>(kinds));
    test::Pump();
    f.screenshot("main-running-once");
    EXPECT_EQ(f.window->model().Kind(), ScheduleKind::RunningOnce);
    EXPECT_TRUE(IsWindowVisible(f.control("Curren&t date and time")));
    EXPECT_TRUE(IsWindowVisible(f.control("Date")));
    EXPECT_FALSE(IsWindowVisible(f.control("Hours")));
    EXPECT_TRUE(IsWindowVisible(f.control("Running once")));  // the panel's caption

    SendMessageA(kinds, CB_SETCURSEL, 4, 0);
    SendMessageA(f.hwnd(), WM_COMMAND, MAKEWPARAM(1000, CBN_SELCHANGE), reinterpret_cast<LPARAM>(kinds));
    test::Pump();
    f.screenshot("main-advanced");
    EXPECT_TRUE(IsWindowVisible(f.control("Se&ttings...")));
    EXPECT_FALSE(f.enabled("&Shutdown"));
}

// The uptime line keeps up with the system's uptime whichever timer wakes the window: its
// own while nothing else does, a running schedule's, or the live status lines'.
void expectUptimeLineFollows(HWND main, const char* state) {
    SCOPED_TRACE(state);
    HWND line = nullptr;
    for (HWND c = GetWindow(main, GW_CHILD); c && !line; c = GetWindow(c, GW_HWNDNEXT)) {
        char text[128];
        GetWindowTextA(c, text, sizeof text);
        if (std::string(text).starts_with("System has run: ")) line = c;
    }
    ASSERT_NE(line, nullptr);
    // Each of the next two seconds of the uptime is shown within a second of its coming.
    const DWORD second = GetTickCount() / 1000;
    for (DWORD next : {second + 1, second + 2}) {
        const std::string due = UptimeLine(next * 1000);
        const DWORD deadline = next * 1000 + 1100;
        const DWORD now = GetTickCount();
        test::WaitFor([&] { return test::TextOf(line) == due; }, deadline > now ? deadline - now : 0);
        EXPECT_EQ(test::TextOf(line), due);
    }
}

TEST(MainWindow, TheUptimeLineFollowsTheUptimeWhicheverTimerRuns) {
    WindowFixture f;
    f.open();
    expectUptimeLineFollows(f.hwnd(), "nothing running");
    f.click("Close &monitor");
    f.click("St&art");
    ASSERT_TRUE(f.window->scheduler().Running());
    expectUptimeLineFollows(f.hwnd(), "a countdown running");
    f.click("C&ancel");
    expectUptimeLineFollows(f.hwnd(), "cancelled");
    HWND kinds = GetDlgItem(f.hwnd(), 1000);
    SendMessageA(kinds, CB_SETCURSEL, static_cast<WPARAM>(ScheduleKind::Idle), 0);
    SendMessageA(f.hwnd(), WM_COMMAND, MAKEWPARAM(1000, CBN_SELCHANGE), reinterpret_cast<LPARAM>(kinds));
    expectUptimeLineFollows(f.hwnd(), "idle time shown each second");
    SendMessageA(kinds, CB_SETCURSEL, static_cast<WPARAM>(ScheduleKind::Countdown), 0);
    SendMessageA(f.hwnd(), WM_COMMAND, MAKEWPARAM(1000, CBN_SELCHANGE), reinterpret_cast<LPARAM>(kinds));
    expectUptimeLineFollows(f.hwnd(), "back to the countdown, nothing running");
}

TEST(MainWindow, WindowRescueOnStart) {
    struct Case {
        int left, top;
        bool rescued;
    } cases[] = {{-10000, -10000, true}, {-200, 100, false}};
    for (const auto& c : cases) {
        WindowFixture f;
        WriteInt(f.config, ConfigKey::MainLeft, c.left);
        WriteInt(f.config, ConfigKey::MainTop, c.top);
        f.open();
        RECT r;
        GetWindowRect(f.hwnd(), &r);
        const UINT dpi = WindowDpi(f.hwnd());
        if (c.rescued) {
            EXPECT_EQ(r.left, 0);
            EXPECT_EQ(r.top, 0);
        } else {
            EXPECT_EQ(r.left, TwipsToPixels(c.left, dpi));
            EXPECT_EQ(r.top, TwipsToPixels(c.top, dpi));
        }
    }
}

TEST(MainWindow, ExitAsksWhileRunningAndSavesMain) {
    WindowFixture f;
    f.open();
    f.click("Close &monitor");
    f.click("St&art");
    f.prompter.answers = {PromptAnswer::Cancel};
    SendMessageA(f.hwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(f.hwnd()));
    EXPECT_EQ(f.prompter.asked.back().text, "The timer is running. Do you want to exit?");
    EXPECT_TRUE(f.window->scheduler().Running());
    f.prompter.answers = {PromptAnswer::Ok};
    HWND hwnd = f.hwnd();
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(f.config.ReadConfigText("Main", "CheckBox", ""), "000000000100");
    EXPECT_TRUE(f.config.HasKey("Main", "Left"));
    EXPECT_TRUE(f.config.HasKey("Note", "Note"));
}

TEST(MainWindow, NoCdDriveDisablesTheDoorCommands) {
    WindowFixture f;
    f.open("OCD");
    EXPECT_FALSE(f.enabled("&Open"));
    EXPECT_FALSE(f.enabled("&Close"));
    EXPECT_TRUE(f.system.actions.empty());
    EXPECT_TRUE(IsWindowVisible(f.hwnd()));

    WindowFixture g;
    g.system.cdDrives = {"E:", "F:"};
    g.open("ccdf");
    EXPECT_TRUE(g.enabled("&Open"));
    EXPECT_EQ(g.system.actions, (std::vector<std::string>{"cd-close drive=F:"}));
}

}  // namespace
}  // namespace vlm

namespace vlm {
namespace {

TEST(MainWindow, AboutBoxIsModalAndNamesTheVersion) {
    WindowFixture f;
    f.open();
    bool modalFlag = false;
    std::string name;
    test::DialogScript about({[&](HWND box) {
                                 modalFlag = f.flags.ModalDialogOpen;
                                 char text[128];
                                 GetDlgItemTextA(box, 202, text, sizeof text);
                                 name = text;
                                 test::SaveWindowBitmap(box, test::NewScratchFolder("screens") + "about.bmp");
                                 PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
                             }},
                             "About");
    f.click("About&...");
    EXPECT_TRUE(about.finished());
    EXPECT_TRUE(modalFlag);
    EXPECT_EQ(name, "Velmora V1.0");
    EXPECT_FALSE(f.flags.ModalDialogOpen);
}

TEST(MainWindow, HelpOpensTheHelpFileThroughTheSystemAndIgnoresAMissingOne) {
    WindowFixture f;
    f.open();
    f.click("He&lp...");
    EXPECT_TRUE(f.system.actions.empty());
    f.files.Put("C:\\Velmora\\help.chm", "");
    f.click("He&lp...");
    // Through the system, so that a dry run logs it instead of opening it.
    EXPECT_EQ(f.system.actions, std::vector<std::string>{action::OpenFile("C:\\Velmora\\help.chm", "C:\\Velmora\\")});
}

}  // namespace
}  // namespace vlm

namespace vlm {
namespace {

// A hotkey pressed and released, as the system reports it to the main window: done once the
// key watch has looked at the keys again and seen them up.
void pressHotkey(WindowFixture& f, int id, int virtualKey) {
    SendMessageA(f.hwnd(), WM_HOTKEY, static_cast<WPARAM>(id), MAKELPARAM(0, virtualKey));
    const int reads = f.system.keyReads;
    EXPECT_TRUE(test::WaitFor([&] { return f.system.keyReads > reads; }, 5000));
}

TEST(MainWindowDesktop, HotkeysPerformAtOnceOrAskToCloseTheDialogFirst) {
    WindowFixture f;
    f.system.connections = {5};
    f.settings.Hotkeys[7] = "110068";  // Ctrl+Alt+D: Disconnect
    f.open();
    pressHotkey(f, 7, 'D');
    EXPECT_EQ(f.system.actions, (std::vector<std::string>{"hangup handle=5"}));

    f.flags.ModalDialogOpen = true;
    pressHotkey(f, 7, 'D');
    EXPECT_EQ(f.system.actions.size(), 1u);
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, "Please close the current window before use hotkey!");
    f.flags.ModalDialogOpen = false;

    // Hotkey 0 hides and shows the window.
    pressHotkey(f, 0, 'A');
    EXPECT_FALSE(IsWindowVisible(f.hwnd()));
    pressHotkey(f, 0, 'A');
    EXPECT_TRUE(IsWindowVisible(f.hwnd()));
    EXPECT_FALSE(IsIconic(f.hwnd()));
}

TEST(MainWindowDesktop, HotkeyTakenByAnotherProgramIsToldOnceByName) {
    // Another program holds Ctrl+Alt+D before Velmora starts.
    HWND other =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(RegisterHotKey(other, 1, MOD_CONTROL | MOD_ALT, 'D'));
    WindowFixture f;
    f.settings.Hotkeys[7] = "110068";  // Ctrl+Alt+D: Disconnect
    f.settings.Hotkeys[4] = "101120";  // Ctrl+Shift+F9: Standby, free
    ErrorRecorder errors;
    f.open();
    // Told with start-up's other errors, once start-up is over.
    test::Pump();
    EXPECT_EQ(errors.errors,
              std::vector<std::string>{
                  "These hotkeys do nothing in Velmora because another program already uses them: Ctrl+Alt+D"});
    EXPECT_FALSE(RegisterHotKey(other, 2, MOD_CONTROL | MOD_SHIFT, VK_F9));  // Velmora has this one
    f.window->ApplySettings();                                               // the settings applied again: told already
    EXPECT_EQ(errors.errors.size(), 1u);
    UnregisterHotKey(other, 1);
    f.window->ApplySettings();
    EXPECT_EQ(errors.errors.size(), 1u);
    EXPECT_FALSE(RegisterHotKey(other, 1, MOD_CONTROL | MOD_ALT, 'D'));  // now Velmora's
    DestroyWindow(other);
}

TEST(MainWindowDesktop, CloseMonitorHotkeyWaitsForItsKeysToBeReleased) {
    WindowFixture f;
    f.settings.Hotkeys[10] = "110123";  // Ctrl+Alt+F12
    f.system.keysDown = {{123, true}};
    f.open();
    SendMessageA(f.hwnd(), WM_HOTKEY, 10, MAKELPARAM(MOD_CONTROL | MOD_ALT, 123));
    // The watch has seen the key held a few times.
    const int reads = f.system.keyReads;
    EXPECT_TRUE(test::WaitFor([&] { return f.system.keyReads >= reads + 4; }, 5000));
    EXPECT_TRUE(f.system.actions.empty());
    f.system.keysDown.clear();
    EXPECT_TRUE(test::WaitFor([&] { return !f.system.actions.empty(); }, 5000));
    EXPECT_EQ(f.system.actions, (std::vector<std::string>{"monitor-off"}));
}

TEST(MainWindowDesktop, EndOfSessionSavesWhenAskedAndExitsOnlyWhenTheSessionReallyEnds) {
    WindowFixture f;
    f.open();
    f.click("Close &monitor");
    f.click("St&art");
    ASSERT_TRUE(f.window->scheduler().Running());
    HWND hwnd = f.hwnd();
    // Asked whether the session may end: yes, with [Main] saved, but another program may
    // still refuse, so the task goes on.
    EXPECT_EQ(SendMessageA(hwnd, WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(f.window->scheduler().Running());
    EXPECT_EQ(f.config.ReadConfigText("Main", "CheckBox", ""), "000000000100");
    // The end was refused: everything goes on as before.
    SendMessageA(hwnd, WM_ENDSESSION, FALSE, 0);
    test::Pump();
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(f.window->scheduler().Running());
    // The session ends: the task is cancelled and the program exits without a question.
    f.config.DeleteConfigSection("Main");
    SendMessageA(hwnd, WM_QUERYENDSESSION, 0, 0);
    SendMessageA(hwnd, WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(f.prompter.asked.empty());
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(f.config.ReadConfigText("Main", "CheckBox", ""), "000000000100");
}

TEST(MainWindowDesktop, MinimisingHidesTheWindowWhenSoSet) {
    for (bool hide : {false, true}) {
        WindowFixture f;
        f.settings.SetFlag(SettingsFlag::HideOnMinimize, hide);
        f.open();
        SendMessageA(f.hwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        test::Pump();
        EXPECT_TRUE(IsIconic(f.hwnd()));
        EXPECT_EQ(IsWindowVisible(f.hwnd()) != FALSE, !hide);
    }
}

struct MenuSeen {
    bool shown = false;
    std::string first;
    HMENU menu = nullptr;
} gMenu;

void CALLBACK closeMenu(HWND, UINT, UINT_PTR id, DWORD) {
    HWND popup = FindWindowA("#32768", nullptr);
    if (!popup || !IsWindowVisible(popup)) return;
    KillTimer(nullptr, id);
    gMenu.shown = true;
    char text[64] = {};
    GetMenuStringA(gMenu.menu, 0, text, sizeof text, MF_BYPOSITION);
    gMenu.first = text;
    test::SaveWindowBitmap(popup, test::NewScratchFolder("screens") + "tray-menu.bmp");
    EndMenu();
}

TEST(MainWindowDesktop, TrayRightClickOpensTheMenuUnlessADialogIsOpen) {
    WindowFixture f;
    f.open();
    gMenu = {};
    gMenu.menu = f.window->trayMenu();
    f.flags.ModalDialogOpen = true;
    SendMessageA(f.hwnd(), WM_USER + 1, 0, WM_RBUTTONUP);
    EXPECT_FALSE(gMenu.shown);
    f.flags.ModalDialogOpen = false;
    SetTimer(nullptr, 0, 200, closeMenu);
    SendMessageA(f.hwnd(), WM_USER + 1, 0, WM_RBUTTONUP);
    EXPECT_TRUE(gMenu.shown);
    EXPECT_EQ(gMenu.first, "Hide main window");
    EXPECT_EQ(GetMenuDefaultItem(gMenu.menu, FALSE, 0), static_cast<UINT>(kMenuShowHide));
    // A double click toggles the window.
    SendMessageA(f.hwnd(), WM_USER + 1, 0, WM_LBUTTONDBLCLK);
    EXPECT_FALSE(IsWindowVisible(f.hwnd()));
}

}  // namespace
}  // namespace vlm

namespace vlm {
namespace {

TEST(MainWindow, AnimatedStartPullsAHalfHiddenWindowOnScreenAndSavesThatPosition) {
    WindowFixture f;
    f.settings.SetFlag(SettingsFlag::AnimateStartExit, true);
    WriteInt(f.config, ConfigKey::MainLeft, -3000);  // half off the left edge
    WriteInt(f.config, ConfigKey::MainTop, 600);
    f.open();
    RECT r;
    GetWindowRect(f.hwnd(), &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_TRUE(IsWindowVisible(f.hwnd()));
    EXPECT_TRUE(IsWindowEnabled(f.hwnd()));
    const int width = r.right - r.left;
    HWND hwnd = f.hwnd();
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(f.config.ReadConfigInt("Main", "Left", -1), 0);
    EXPECT_GT(width, 300);
}

// --- The settings brought into force -------------------------------------------------------

// The settings dialog over the main window, as "Setti&ngs..." opens it, modeless for the test.
struct SettingsOverMain {
    FakeDataProtection protection;
    std::unique_ptr<SettingsDialog> dialog;
    HWND hwnd = nullptr;

    explicit SettingsOverMain(WindowFixture& f) {
        dialog = std::make_unique<SettingsDialog>(
            SettingsServices{f.config, f.prompter, f.system, f.lists, f.settings, protection},
            SettingsPartners{*f.window, f.companions.passwords, f.companions.floating, f.companions.sound, nullptr});
        hwnd = dialog->CreateModeless(f.hwnd());
        test::PumpDialog(hwnd);
    }
    HWND c(int id) const { return SettingsControl(hwnd, id); }
    // Entry `entry` set to Ctrl+Alt and the key typed, as the user does it.
    void setHotkey(int entry, char key) {
        SendMessageA(c(SettingsCboId(2)), CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(SettingsCboId(2), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(c(SettingsCboId(2))));
        for (int modifier : {97, 98})
            if (SendMessageA(c(SettingsChkId(modifier)), BM_GETCHECK, 0, 0) != BST_CHECKED)
                SendMessageA(c(SettingsChkId(modifier)), BM_CLICK, 0, 0);
        SendMessageA(c(SettingsTxtId(3)), WM_CHAR, static_cast<WPARAM>(key), 0);
        test::PumpDialog(hwnd);
    }
    void apply() {
        SendMessageA(c(SettingsBtnId(13)), BM_CLICK, 0, 0);
        test::PumpDialog(hwnd);
    }
};

// Whether a combination is free for another program.
bool freeForOthers(HWND other, UINT key) {
    if (!RegisterHotKey(other, 9, MOD_CONTROL | MOD_ALT, key)) return false;
    UnregisterHotKey(other, 9);
    return true;
}

TEST(MainWindowDesktop, AHotkeyChangedInTheSettingsWorksAfterApplyAndTheOldOneIsFree) {
    HWND other =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    WindowFixture f;
    f.settings.Hotkeys[7] = "110068";  // Ctrl+Alt+D: Disconnect
    f.open();
    EXPECT_FALSE(freeForOthers(other, 'D'));
    SettingsOverMain settings(f);
    settings.setHotkey(7, 'e');
    EXPECT_FALSE(freeForOthers(other, 'D'));  // not before Apply
    settings.apply();
    EXPECT_TRUE(f.prompter.asked.empty());
    EXPECT_FALSE(freeForOthers(other, 'E'));
    EXPECT_TRUE(freeForOthers(other, 'D'));
    f.system.connections = {5};
    pressHotkey(f, 7, 'E');
    EXPECT_EQ(f.system.actions, (std::vector<std::string>{"hangup handle=5"}));
    DestroyWindow(other);
}

TEST(MainWindowDesktop, TwoHotkeysThatSwapTheirCombinationsBothWorkAfterApply) {
    HWND other =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    WindowFixture f;
    f.settings.Hotkeys[7] = "110068";  // Ctrl+Alt+D
    f.settings.Hotkeys[8] = "110069";  // Ctrl+Alt+E
    f.open();
    SettingsOverMain settings(f);
    settings.setHotkey(7, 'e');
    settings.setHotkey(8, 'd');
    settings.apply();
    EXPECT_TRUE(f.prompter.asked.empty()) << f.prompter.asked.front().text;
    EXPECT_EQ(f.settings.Hotkeys[7], "110069");
    EXPECT_FALSE(freeForOthers(other, 'D'));
    EXPECT_FALSE(freeForOthers(other, 'E'));
    DestroyWindow(other);
}

TEST(MainWindowDesktop, ACombinationAnotherProgramHoldsIsRefusedAtApplyAndNothingIsStored) {
    HWND other =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(RegisterHotKey(other, 1, MOD_CONTROL | MOD_ALT, 'Q'));
    WindowFixture f;
    f.open();
    SettingsOverMain settings(f);
    settings.setHotkey(5, 'q');
    settings.apply();
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text,
              "Another program already uses the hotkey Ctrl+Alt+Q, so it would do nothing in Velmora. Please choose "
              "another combination.");
    EXPECT_FALSE(f.config.HasKey("Settings", "Hotkey"));
    EXPECT_EQ(f.settings.Hotkeys[5], "000070");
    settings.setHotkey(5, 'w');  // a free one is taken
    settings.apply();
    EXPECT_EQ(f.settings.Hotkeys[5], "110087");
    EXPECT_FALSE(freeForOthers(other, 'W'));
    DestroyWindow(other);
}

TEST(MainWindow, TransparencyFollowsTheSettings) {
    WindowFixture f;
    f.settings.Opacity = {128, 200};
    f.open();
    BYTE alpha = 0;
    DWORD flags = 0;
    EXPECT_TRUE(GetWindowLongPtrA(f.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
    ASSERT_TRUE(GetLayeredWindowAttributes(f.hwnd(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
    EXPECT_EQ(f.companions.floating.opacity, 200);
    f.settings.Opacity = {255, 255};
    f.window->ApplySettings();
    EXPECT_FALSE(GetWindowLongPtrA(f.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(f.companions.floating.opacity, 255);
}

TEST(MainWindow, ApplyingTheSettingsAppliesTheSoundsAndSetsStartAtLogOn) {
    // (Whether the music starts is the sounds' rule, tested with them.)
    WindowFixture f;
    f.settings.SetFlag(SettingsFlag::BackgroundMusic, true);
    f.settings.SetFlag(SettingsFlag::RunAtLogon, true);
    f.open();
    EXPECT_EQ(std::count(f.companions.calls.begin(), f.companions.calls.end(), "sound settings"), 1);
    f.window->ApplySettings();
    EXPECT_EQ(std::count(f.companions.calls.begin(), f.companions.calls.end(), "sound settings"), 2);
    ASSERT_EQ(f.registry.values.size(), 1u);
    EXPECT_EQ(f.registry.values.begin()->first,
              MemoryRegistry::Place(RegistryRoot::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                                    "win32_tests"));
    EXPECT_EQ(f.registry.values.begin()->second, MemoryRegistry::Value("\"C:\\Velmora\\win32_tests.exe\""));
}

TEST(MainWindow, RestoreCentresTheWindowAndPutsItsChoicesBack) {
    WindowFixture f;
    WriteInt(f.config, ConfigKey::MainLeft, 15);
    WriteInt(f.config, ConfigKey::MainTop, 15);
    f.config.WriteConfigValue("Main", "ComboBox", "0401020304050607080910");
    f.config.WriteConfigValue("Main", "CheckBox", "000000000110");
    f.open();
    EXPECT_TRUE(f.window->model().Selection().Has(TaskKind::CloseMonitor));
    f.window->RestoreMainWindow();
    RECT r;
    GetWindowRect(f.hwnd(), &r);
    EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    EXPECT_EQ(f.window->model().Kind(), ScheduleKind::Countdown);
    EXPECT_EQ(f.window->model().Fields().positions, ScheduleFields{}.positions);
    for (int k = 0; k < kTaskKindCount; ++k) EXPECT_FALSE(f.window->model().Selection().Has(static_cast<TaskKind>(k)));
    EXPECT_EQ(SendMessageA(f.control("Close &monitor"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(f.window->hwnd(), WM_NULL, 0, 0), 0);
}

// Restore in the settings shows the floating window by its defaults, also when the user had
// it hidden: the button then hides it at the first press.
TEST(MainWindow, AfterRestoreTheFloatingWindowButtonActsAtTheFirstPress) {
    WindowFixture f;
    FrmSx floating(f.config, f.clock, f.dialogs);
    f.floating = &floating;
    f.open();
    f.click("Floating &window");
    ASSERT_FALSE(floating.Visible());
    f.companions.editors.duringSettings = [&] { floating.RestoreDefaults(); };
    f.click("Setti&ngs...");
    EXPECT_TRUE(floating.Visible());
    EXPECT_TRUE(GetMenuState(f.window->trayMenu(), kMenuEnableFloating, MF_BYCOMMAND) & MF_CHECKED);
    f.click("Floating &window");
    EXPECT_FALSE(floating.Visible());
    SendMessageA(f.hwnd(), WM_CLOSE, 0, 0);
    test::Pump();
}

// The real floating window behind the main window's button and its popup menu.
TEST(MainWindow, TheFloatingWindowButtonHidesAndShowsTheRealWindow) {
    WindowFixture f;
    FrmSx floating(f.config, f.clock, f.dialogs);
    f.floating = &floating;
    f.open();
    ASSERT_TRUE(floating.Exists());
    EXPECT_TRUE(floating.Visible());  // enabled by default
    f.click("Floating &window");
    EXPECT_FALSE(floating.Visible());
    EXPECT_FALSE(GetMenuState(f.window->trayMenu(), kMenuEnableFloating, MF_BYCOMMAND) & MF_CHECKED);
    f.click("Floating &window");
    EXPECT_TRUE(floating.Visible());
    // Its entries of the main window's menu act on it: "Time".
    SendMessageA(f.hwnd(), WM_COMMAND, kMenuFloating + kItemFirstMode + 1, 0);
    EXPECT_FALSE(floating.ShowsTrafficLight());
    SendMessageA(f.hwnd(), WM_CLOSE, 0, 0);
    test::Pump();
    EXPECT_FALSE(floating.Exists());
    EXPECT_EQ(f.config.ReadConfigText("Floating window", "Mode", ""), "1");
    EXPECT_EQ(f.config.ReadConfigText("Floating window", "Enable floating window", ""), "1");
}

}  // namespace
}  // namespace vlm
