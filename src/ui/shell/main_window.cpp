#include "ui/shell/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "base/text_util.h"
#include "core/config/config_store.h"
#include "core/config/text_table.h"
#include "core/desktop/window_geometry.h"
#include "core/settings/run_at_logon.h"
#include "platform/win32/app_paths.h"
#include "core/security/auto_logon.h"
#include "resources/resource_ids.h"
#include "ui/common/dpi.h"
#include "ui/common/opacity.h"
#include "ui/shell/about_dialog.h"
#include "ui/shell/history_window.h"
#include "ui/timesync/time_client_host.h"

namespace vlm {

namespace {

constexpr char kClassName[] = "VelmoraMain";

// Posted when errors collected during a task sequence wait to be shown.
constexpr UINT kShowCollectedErrors = WM_APP + 1;
// Posted when the window may have been shown, hidden, minimised or restored.
constexpr UINT kVisibilityChanged = WM_APP + 2;
// Posted when the lock screen closed at its password: what waited for the unlock happens.
constexpr UINT kAfterUnlock = WM_APP + 3;

// Control ids.
enum : int {
    kCbo = 1000,       // Cbo(0)-Cbo(10): + list
    kChk = 1100,       // Chk(0)-Chk(11): + task kind
    kBtnStart = 1200,  // Btn(0)..Btn(7) in tooltip order: Start, Cancel, Exit, Help, Open, Close, Hide, Settings
    kBtnCancel,
    kBtnExit,
    kBtnHelp,
    kBtnOpenCd,
    kBtnCloseCd,
    kBtnHide,
    kBtnSettings,
    kBtnAbout,
    kBtnFloating,
    kBtnRelease,
    kBtnNow,
    kBtnPanelSettings,
    kStatus = 1300,  // + line 0-4
    kFrameType = 1400,
    kFramePanel,
    kFrameTasks,
    kLabel = 1500,  // + label index
};

// The task check boxes' captions follow the task kinds from Text::CaptionShutdown on.
std::string taskCaption(int kind) { return LoadText(Text::CaptionShutdown + kind); }
std::vector<std::string> taskCaptions(int from, int to) {
    std::vector<std::string> captions;
    for (int k = from; k < to; ++k) captions.push_back(taskCaption(k));
    return captions;
}

// Labels of the schedule panel: 0-2 for the countdown and idle lists, 3-6 for the one-time lists.
const Text kLabels[] = {Text::UnitHours, Text::UnitMinutes, Text::UnitSeconds, Text::LabelDate,
                        Text::LabelHour, Text::LabelMinute, Text::LabelSecond};

struct ButtonDef {
    int id;
    Text caption;
};
// Two rows of five, in reading order.
const ButtonDef kButtons[] = {
    {kBtnStart, Text::ButtonStart},       {kBtnCancel, Text::ButtonCancel},   {kBtnExit, Text::ButtonExit},
    {kBtnHelp, Text::ButtonHelp},         {kBtnAbout, Text::ButtonAbout},     {kBtnFloating, Text::ButtonFloating},
    {kBtnOpenCd, Text::ButtonOpenCd},     {kBtnCloseCd, Text::ButtonCloseCd}, {kBtnHide, Text::ButtonHide},
    {kBtnSettings, Text::ButtonSettings},
};

// Layout at 96 DPI (pixels of the client area; the width follows the captions).
constexpr int kClientHeight = 412;
constexpr int kComboDrop = 220;

int listCount(int list) {
    static const int counts[kScheduleFieldCount] = {9, 100, 60, 60, 100, 60, 60, 31, 24, 60, 60};
    return counts[list];
}

}  // namespace

MainWindow::MainWindow(const MainWindowDeps& deps, Program& program)
    : deps_(deps),
      program_(program),
      handOver_({[this] { return locked(); }, [this](const std::string& command) { model().RunHandedCommand(command); },
                 [this] {
                     ShowWindow(hwnd_, SW_RESTORE);
                     SetForegroundWindow(hwnd_);
                 }}) {}

MainWindow::~MainWindow() {
    if (previousDeferredHandler_) SetDeferredErrorHandler(std::move(*previousDeferredHandler_));
}

HWND MainWindow::scheduleList(int list) const { return item(kCbo + list); }
HWND MainWindow::taskBox(int kind) const { return item(kChk + kind); }
HWND MainWindow::statusLine(int line) const { return item(kStatus + line); }

bool MainWindow::Create(const std::string& commandLine) {
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_VELMORA));
    if (!CreateFrame({kClassName, VLM_PRODUCT_NAME, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                      WS_EX_CONTROLPARENT, nullptr, icon, nullptr}))
        return false;
    if (deps_.onCreated) deps_.onCreated(hwnd_);
    previousDeferredHandler_ = SetDeferredErrorHandler([this](const std::string& text) {
        // Once the window is gone (the program is ending after a power action), the sequence
        // is over and nothing waits behind the box any more: show it now, or it is lost.
        if (!hwnd_) {
            ReportError(text);
            return;
        }
        collectedErrors_.push_back(text);
        PostMessageA(hwnd_, kShowCollectedErrors, 0, 0);
    });
    timers_ = std::make_unique<EvaluationTimers>(hwnd_, scheduler());
    model().SetLiveStatusVisible(false);  // until the window shows
    tray_.SetWindow(hwnd_);
    taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");

    // Start-up, in order. The program may have been started to do a task while nobody is
    // there (a command line, the automatic start): what goes wrong on the way is told in
    // one box once the task has begun, and that box holds nothing back.
    ErrorCollector startupErrors;
    char separator[8] = ",";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, sizeof separator);
    model().SetThousandsSeparator(separator);
    RunStep([&] { deps_.companions.lockScreen.RestoreLeftovers(); });
    deps_.companions.lockScreen.SetUnlocked([this] { PostMessageA(hwnd_, kAfterUnlock, 0, 0); });
    bool promptShown = false;
    if (!deps_.companions.passwords.LogOnAtStartup(hwnd_, promptShown)) {
        DestroyWindow(hwnd_);
        return false;
    }
    NoteLogOnPrompt(deps_.settings, promptShown);
    RunStep([&] {
        tips_.Create(hwnd_, true);
        for (int k = 0; k < kTaskKindCount; ++k) tips_.Add(taskBox(k), LoadText(Text::TaskTipShutdown + k));
        for (int i = 0; i < 8; ++i) tips_.Add(item(kBtnStart + i), LoadText(Text::ButtonTipStart + i));
        tips_.Add(item(kBtnFloating), LoadText(Text::TipFloatingButton));
    });
    RunStep([&] { WriteNote(deps_.config); });
    RunStep([&] { placeAtStoredPosition(); });
    RunStep([&] { deps_.companions.passwords.LoadPasswords(); });
    RunStep([&] { model().LoadMain(); });
    RunStep([&] { deps_.companions.floating.Create(hwnd_, *this); });
    menu_.SetFloatingChecked(deps_.companions.floating.Exists() && deps_.companions.floating.Visible());
    showAtStartup();
    SetFocus(item(kBtnStart));
    RunStep([&] {
        const std::vector<std::string> drives = deps_.system.GetCDROM();
        model().SetCdDrives(drives);
        menu_.SetCdDrives(drives);
        EnableWindow(item(kBtnOpenCd), model().HasCdDrives());
        EnableWindow(item(kBtnCloseCd), model().HasCdDrives());
    });
    ApplySettings();
    if (deps_.settings.Flag(SettingsFlag::HideOnStartup)) Hide();
    model().RunStartupCommand(commandLine);
    handOver_.Ready(hwnd_);
    return true;
}

void MainWindow::OnCreate() {
    menu_.Build();
    makeControl(WC_BUTTONA, LoadText(Text::FrameScheduleType), BS_GROUPBOX, kFrameType);
    HWND kinds = makeControl(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, kCbo);
    for (int k = 0; k < kScheduleKindCount; ++k)
        SendMessageA(kinds, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(ScheduleName(static_cast<ScheduleKind>(k)).c_str()));
    makeControl(WC_BUTTONA, "", BS_GROUPBOX, kFramePanel);
    for (int i = 0; i < 7; ++i) makeControl(WC_STATICA, LoadText(kLabels[i]), SS_LEFT, kLabel + i);
    for (int list = 1; list < kScheduleFieldCount; ++list) {
        HWND cbo = makeControl(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, kCbo + list);
        // Filled without redrawing: each entry would otherwise update the list's scroll bar.
        SendMessageA(cbo, WM_SETREDRAW, FALSE, 0);
        // List position = the number shown, but for the day list (1-31).
        const int first = list == static_cast<int>(ScheduleField::OnceDay) ? 1 : 0;
        for (int v = 0; v < listCount(list); ++v)
            SendMessageA(cbo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(v + first).c_str()));
        SendMessageA(cbo, CB_SETCURSEL, 0, 0);
        SendMessageA(cbo, WM_SETREDRAW, TRUE, 0);
    }
    makeControl(WC_BUTTONA, LoadText(Text::ButtonCurrentDateTime), BS_PUSHBUTTON | WS_TABSTOP, kBtnNow);
    makeControl(WC_BUTTONA, LoadText(Text::ButtonPanelSettings), BS_PUSHBUTTON | WS_TABSTOP, kBtnPanelSettings);
    makeControl(WC_BUTTONA, LoadText(Text::ReleaseMemoryCaption), BS_PUSHBUTTON | WS_TABSTOP, kBtnRelease);
    for (int i = 0; i < kStatusLineCount; ++i)
        makeControl(WC_EDITA, "", ES_CENTER | ES_READONLY | ES_AUTOHSCROLL, kStatus + i, WS_EX_CLIENTEDGE);
    makeControl(WC_BUTTONA, LoadText(Text::FrameTaskType), BS_GROUPBOX, kFrameTasks);
    for (int k = 0; k < kTaskKindCount; ++k) {
        HWND box = makeControl(WC_BUTTONA, taskCaption(k), BS_AUTOCHECKBOX | WS_TABSTOP, kChk + k);
        subclass(box, static_cast<UINT_PTR>(k));
    }
    for (const auto& b : kButtons)
        makeControl(WC_BUTTONA, LoadText(b.caption),
                    (b.id == kBtnStart ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, b.id);
    EnableWindow(item(kBtnCancel), FALSE);
}

std::optional<SIZE> MainWindow::Layout() {
    // The design at 96 DPI, scaled to the window's DPI; every control wider where its caption
    // needs more room in the font of that DPI, and the columns as wide as their widest caption.
    auto textWidth = [&](const std::string& caption) { return static_cast<int>(textSize(caption).cx); };
    // The room the widest caption needs in a control of that kind.
    auto widest = [&](const std::vector<std::string>& captions, int (*room)(int, UINT)) {
        int w = 0;
        for (const auto& c : captions) w = std::max(w, room(textWidth(c), dpi()));
        return w;
    };
    auto label = [](int width, UINT) { return width; };

    std::vector<std::string> kindNames;
    for (int k = 0; k < kScheduleKindCount; ++k) kindNames.push_back(ScheduleName(static_cast<ScheduleKind>(k)));

    // Left column: the schedule kind, its panel and the memory release.
    const int left = S(10), pad = S(12), top = S(6);
    const int hmsWidth =
        std::max({S(84), widest({LoadText(kLabels[0]), LoadText(kLabels[1]), LoadText(kLabels[2])}, label),
                  widest({"99"}, DropDownWidth)});
    const int onceWidth = std::max(
        {S(62), widest({LoadText(kLabels[3]), LoadText(kLabels[4]), LoadText(kLabels[5]), LoadText(kLabels[6])}, label),
         widest({"31", "59"}, DropDownWidth)});
    const int nowWidth = std::max(S(170), widest({LoadText(Text::ButtonCurrentDateTime)}, PushButtonWidth));
    const int panelSettingsWidth = std::max(S(130), widest({LoadText(Text::ButtonPanelSettings)}, PushButtonWidth));
    const int inner = std::max({S(266), widest(kindNames, DropDownWidth), 3 * hmsWidth + 2 * S(7),
                                4 * onceWidth + 3 * S(5), nowWidth, panelSettingsWidth});
    const int leftWidth = std::max(
        {inner + 2 * pad, widest(kindNames, GroupBoxWidth), widest({LoadText(Text::FrameScheduleType)}, GroupBoxWidth),
         widest({LoadText(Text::ReleaseMemoryCaption), LoadText(Text::Releasing)}, PushButtonWidth)});

    // Right column: the task kinds in two columns.
    const int column0 = std::max(S(96), widest(taskCaptions(0, 6), CheckBoxWidth));
    const int column1 = std::max(S(124), widest(taskCaptions(6, kTaskKindCount), CheckBoxWidth));
    const int tasksLeft = left + leftWidth + S(12);
    int tasksWidth = std::max(
        {S(238), pad + column0 + S(2) + column1 + S(4), widest({LoadText(Text::FrameTaskType)}, GroupBoxWidth)});

    // Below: two rows of five buttons of one width, across the window.
    std::vector<std::string> buttonCaptions;
    for (const auto& b : kButtons) buttonCaptions.push_back(LoadText(b.caption));
    const int buttonGap = S(6);
    int buttonWidth = std::max(S(103), widest(buttonCaptions, PushButtonWidth));
    const int clientWidth = std::max(tasksLeft + tasksWidth + left, left + 5 * buttonWidth + 4 * buttonGap + left);
    tasksWidth = clientWidth - left - tasksLeft;
    buttonWidth = std::max(buttonWidth, (clientWidth - 2 * left - 4 * buttonGap) / 5);

    place(kFrameType, left, top, leftWidth, S(52));
    place(scheduleList(0), left + pad, S(26), leftWidth - 2 * pad, S(kComboDrop));
    place(kFramePanel, left, S(64), leftWidth, S(104));
    for (int group = 0; group < 2; ++group) {  // countdown and idle lists share their places
        for (int i = 0; i < 3; ++i) {
            const int x = left + pad + i * (hmsWidth + S(7));
            place(scheduleList(1 + group * 3 + i), x, S(102), hmsWidth, S(kComboDrop));
            if (group == 0) place(kLabel + i, x, S(84), hmsWidth, S(16));
        }
    }
    for (int i = 0; i < 4; ++i) {
        const int x = left + pad + i * (onceWidth + S(5));
        place(kLabel + 3 + i, x, S(84), onceWidth, S(16));
        place(scheduleList(7 + i), x, S(102), onceWidth, S(kComboDrop));
    }
    place(kBtnNow, left + pad, S(132), nowWidth, S(28));
    place(kBtnPanelSettings, left + pad, S(90), panelSettingsWidth, S(28));
    place(kBtnRelease, left, S(174), leftWidth, S(28));
    place(kFrameTasks, tasksLeft, top, tasksWidth, S(196));
    for (int k = 0; k < kTaskKindCount; ++k) {
        const bool second = k >= 6;
        place(taskBox(k), tasksLeft + pad + (second ? column0 + S(2) : 0), S(28) + (k % 6) * S(28),
              second ? column1 : column0, S(22));
    }
    for (int i = 0; i < 10; ++i)
        place(kButtons[i].id, left + (i % 5) * (buttonWidth + buttonGap), S(212) + (i / 5) * S(32), buttonWidth, S(28));
    for (int i = 0; i < 5; ++i) place(statusLine(i), left, S(284) + i * S(24), clientWidth - 2 * left, S(22));

    return SIZE{clientWidth, S(kClientHeight)};
}

void MainWindow::placeAtStoredPosition() {
    RECT r;
    GetWindowRect(hwnd_, &r);
    const int w = PixelsToTwips(r.right - r.left, dpi()), h = PixelsToTwips(r.bottom - r.top, dpi());
    const int sw = PixelsToTwips(GetSystemMetrics(SM_CXSCREEN), dpi());
    const int sh = PixelsToTwips(GetSystemMetrics(SM_CYSCREEN), dpi());
    Rect stored{ReadInt(deps_.config, ConfigKey::MainLeft, sw / 2 - w / 2),
                ReadInt(deps_.config, ConfigKey::MainTop, sh / 2 - h / 2), w, h};
    Rect placed = RescueWindow(stored, sw, sh);
    SetWindowPos(hwnd_, nullptr, TwipsToPixels(placed.left, dpi()), TwipsToPixels(placed.top, dpi()), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::showAtStartup() {
    if (!deps_.settings.Flag(SettingsFlag::AnimateStartExit)) {
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        UpdateWindow(hwnd_);
        return;
    }
    animate(true);
}

void MainWindow::animate(bool grow) {
    RECT r;
    GetWindowRect(hwnd_, &r);
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    Rect pulled = PullOntoScreen({r.left, r.top, r.right - r.left, r.bottom - r.top}, sw, sh);
    const int fullW = pulled.width, fullH = pulled.height;
    EnableWindow(hwnd_, FALSE);
    if (!grow) {
        LONG_PTR ex = GetWindowLongPtrA(hwnd_, GWL_EXSTYLE);
        SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
    }
    // Steps of 10 twips, as the window grows or shrinks; at most ~60 steps an edge.
    const int step = std::max(TwipsToPixels(10, dpi()), std::max(fullW, fullH) / 60);
    auto size = [&](int w, int h) {
        SetWindowPos(hwnd_, nullptr, pulled.left, pulled.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        PumpMessages();
    };
    if (grow) {
        size(0, 0);
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        for (int w = 0; w < fullW; w += step) size(w, 0);
        for (int h = 0; h < fullH; h += step) size(fullW, h);
        size(fullW, fullH);
    } else {
        for (int h = fullH; h > 0; h -= step) size(fullW, h);
        for (int w = fullW; w > 0; w -= step) size(w, 0);
        // The pulled position is what is saved; the full size comes back for the next start.
        SetWindowPos(hwnd_, nullptr, pulled.left, pulled.top, fullW, fullH,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
    EnableWindow(hwnd_, TRUE);
}

// --- Commands ----------------------------------------------------------------------------

void MainWindow::Hide() {
    SendMessageA(hwnd_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ShowWindow(hwnd_, SW_HIDE);
}

void MainWindow::ToggleShown() {
    if (locked()) return;  // nothing of the program comes in front of the lock screen
    if (IsWindowVisible(hwnd_)) {
        Hide();
    } else {
        ShowWindow(hwnd_, SW_RESTORE);
        SetForegroundWindow(hwnd_);
    }
}

void MainWindow::Exit() { SendMessageA(hwnd_, WM_CLOSE, 0, 0); }

void MainWindow::ToggleFloating() {
    const bool show = !menu_.FloatingChecked();
    menu_.SetFloatingChecked(show);
    deps_.companions.floating.Show(show);
}

void MainWindow::runModal(const std::function<void()>& open) {
    deps_.flags.ModalDialogOpen = true;
    RunStep(open);
    deps_.flags.ModalDialogOpen = false;
}

void MainWindow::showHelp() {
    const std::string help = deps_.lists.appDir + LoadText(Text::HelpFile);
    // A missing help file is silently ignored.
    if (deps_.lists.files.Exists(help)) deps_.system.OpenFile(MainWindowHandle(), help, deps_.lists.appDir);
}

void MainWindow::OnCommand(int id, int code, HWND control) {
    if (id >= kCbo && id < kCbo + kScheduleFieldCount) {
        if (code != CBN_SELCHANGE) return;
        const int position = static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0));
        if (position >= 0) model().SetField(static_cast<ScheduleField>(id - kCbo), position);
        return;
    }
    if (id >= kChk && id < kChk + kTaskKindCount) {
        if (code == BN_CLICKED)
            model().TaskBoxChanged(static_cast<TaskKind>(id - kChk),
                                   SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
        return;
    }
    if (code != BN_CLICKED && control) return;
    switch (id) {
        case kBtnStart: model().Start(); break;
        case kBtnCancel: model().Cancel(); break;
        case kBtnExit:
        case IDCANCEL: Exit(); break;            // Esc
        case IDOK: pressDefaultButton(); break;  // Enter where no default button was known
        case kBtnHelp: showHelp(); break;
        case kBtnOpenCd: popupCdMenu(true); break;
        case kBtnCloseCd: popupCdMenu(false); break;
        case kBtnHide: Hide(); break;
        case kBtnSettings: onMenuCommand(kMenuSettings); break;
        case kBtnAbout: showAbout(); break;
        case kBtnFloating: ToggleFloating(); break;
        case kBtnRelease: model().ReleaseMemory(); break;
        case kBtnNow: model().CurrentDateTime(); break;
        case kBtnPanelSettings: runModal([&] { OpenScheduleEditor(model().Kind()); }); break;
        default: onMenuCommand(id); break;
    }
}

void MainWindow::onMenuCommand(int id) {
    if (id >= kMenuAtOnce && id < kMenuAtOnce + kTaskKindCount) {
        model().AtOnce(static_cast<TaskKind>(id - kMenuAtOnce));
        return;
    }
    if (id >= kMenuSelect && id < kMenuSelect + kScheduleKindCount) {
        SendMessageA(hwnd_, WM_SYSCOMMAND, SC_RESTORE, 0);
        SetListPosition(0, id - kMenuSelect);
        model().SelectScheduleKind(static_cast<ScheduleKind>(id - kMenuSelect));
        return;
    }
    if (id >= kMenuFloating && id < kMenuFloating + kFloatingMenuItemCount) {
        deps_.companions.floating.MenuCommand(id - kMenuFloating);
        return;
    }
    if (id >= kMenuFloatingEdge && id < kMenuFloatingEdge + 4) {
        deps_.companions.floating.ChooseEdge(static_cast<ScreenEdge>(id - kMenuFloatingEdge));
        return;
    }
    if (id >= kMenuOpenCd && id <= kMenuOpenCd + 26) {
        PumpMessages();  // let the menu close before the drive gets busy
        model().CdDoor(true, id - kMenuOpenCd);
        return;
    }
    if (id >= kMenuCloseCd && id <= kMenuCloseCd + 26) {
        PumpMessages();
        model().CdDoor(false, id - kMenuCloseCd);
        return;
    }
    switch (id) {
        case kMenuShowHide: ToggleShown(); break;
        case kMenuStart: model().Start(); break;
        case kMenuCancel: model().Cancel(); break;
        case kMenuSettings:
            runModal([&] { deps_.companions.editors.OpenSettings(hwnd_, *this); });
            // The settings may have hidden the floating window its menu entry still wants; a
            // Restore may have shown it while the entry was off: the entry follows it then.
            if (menu_.FloatingChecked() && !deps_.companions.floating.Visible())
                deps_.companions.floating.Show(true);
            else
                menu_.SetFloatingChecked(deps_.companions.floating.Exists() && deps_.companions.floating.Visible());
            break;
        case kMenuEnableFloating: ToggleFloating(); break;
        case kMenuAbout: showAbout(); break;
        case kMenuHistory: showHistory(); break;
        case kMenuExit: Exit(); break;
        case kMenuPerformPostponed: scheduler().PerformPostponedNow(); break;
        case kMenuCancelPostponed: scheduler().CancelPostponed(); break;
    }
}

void MainWindow::popupCdMenu(bool open) {
    POINT pt;
    GetCursorPos(&pt);
    SetForegroundWindow(hwnd_);
    TrackPopupMenu(open ? menu_.openCd() : menu_.closeCd(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, hwnd_,
                   nullptr);
    PostMessageA(hwnd_, WM_NULL, 0, 0);
}

void MainWindow::onTaskBoxRightClick(TaskKind kind) {
    auto down = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
    Companions& c = deps_.companions;
    switch (EditorForRightClick(kind, down(VK_CONTROL), down(VK_SHIFT), down(VK_MENU))) {
        case RightClickEditor::LockPictures:
            runModal([&] { c.editors.OpenListEditor(hwnd_, ListKind::LockPictures); });
            break;
        case RightClickEditor::SetPassword:
            runModal([&] { c.passwords.OpenSetPassword(hwnd_, PasswordDialogMode::LockPassword); });
            break;
        case RightClickEditor::ClosePrograms:
            runModal([&] { c.editors.OpenListEditor(hwnd_, ListKind::ClosePrograms); });
            break;
        case RightClickEditor::OpenFiles:
            runModal([&] { c.editors.OpenListEditor(hwnd_, ListKind::OpenFiles); });
            break;
        case RightClickEditor::ReminderSetup: runModal([&] { c.reminders.OpenSetup(hwnd_); }); break;
        case RightClickEditor::TimeSync: runModal([&] { c.timeSync.OpenWindow(hwnd_); }); break;
        case RightClickEditor::None: break;
    }
}

// The task boxes, subclassed with their task kind as id.
std::optional<LRESULT> MainWindow::OnControlMessage(UINT_PTR id, HWND, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_RBUTTONUP) return std::nullopt;
    onTaskBoxRightClick(static_cast<TaskKind>(id));
    return 0;
}

void MainWindow::showAbout() {
    AboutDialog about;
    runModal([&] { about.ShowModal(hwnd_); });
}

void MainWindow::showHistory() {
    // The records are for whoever may use the program: not past the lock screen.
    if (locked() || deps_.flags.ModalDialogOpen) return;
    HistoryWindow history(program_.history().ReadRows());
    runModal([&] { history.ShowModal(hwnd_); });
}

// --- MainView ----------------------------------------------------------------------------

void MainWindow::ApplyPanel(const PanelState& p) {
    panel_ = p;
    SetWindowTextA(item(kFramePanel), p.caption.c_str());
    auto show = [&](HWND control, bool on) { ShowWindow(control, on ? SW_SHOWNA : SW_HIDE); };
    for (int i = 0; i < 3; ++i) {
        show(scheduleList(1 + i), p.countdownLists);
        show(scheduleList(4 + i), p.idleLists);
        show(item(kLabel + i), p.hmsLabels);
    }
    for (int i = 0; i < 4; ++i) {
        show(scheduleList(7 + i), p.onceLists);
        show(item(kLabel + 3 + i), p.onceLists);
    }
    show(item(kBtnNow), p.onceLists);
    show(item(kBtnPanelSettings), p.settingsButton);
    InvalidateRect(item(kFramePanel), nullptr, TRUE);
}

void MainWindow::ApplyControlStates(const ControlStates& s) {
    states_ = s;
    auto enable = [&](HWND control, bool on) { EnableWindow(control, on); };
    enable(item(kBtnStart), s.start);
    enable(item(kBtnCancel), s.cancel);
    enable(item(kBtnAbout), s.about);
    enable(item(kBtnSettings), s.settings);
    enable(item(kBtnRelease), s.release);
    enable(item(kBtnNow), s.currentTime);
    enable(item(kBtnPanelSettings), s.panelSettings);
    for (int list = 0; list < kScheduleFieldCount; ++list) enable(scheduleList(list), s.scheduleLists);
    for (int k = 0; k < kTaskKindCount; ++k) enable(taskBox(k), s.taskBoxes);
    menu_.ApplyStates(s);
    // The default button follows Start.
    setDefaultButton(s.start ? kBtnStart : kBtnCancel);
}

void MainWindow::setDefaultButton(int id) {
    // A plain window has no dialog manager to keep the default button: the message loop's
    // IsDialogMessage asks for it with DM_GETDEFID, and the frame moves here. (DM_SETDEFID
    // cannot be used: its number is the tray callback's.)
    if (HWND old = item(defaultButton_); old && defaultButton_ != id)
        SendMessageA(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    defaultButton_ = id;
    if (HWND button = item(id)) SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void MainWindow::pressDefaultButton() {
    HWND button = item(defaultButton_);
    if (button && IsWindowEnabled(button)) SendMessageA(button, BM_CLICK, 0, 0);
}

void MainWindow::SetStatusLine(int line, const std::string& text) {
    if (line < 0 || line >= kStatusLineCount) return;
    const auto i = static_cast<size_t>(line);
    lines_[i] = text;
    // A hidden window keeps the text for the moment it is shown again.
    if (!visible_ || shownLines_[i] == text) return;
    SetWindowTextA(statusLine(line), text.c_str());
    shownLines_[i] = text;
}

void MainWindow::updateVisibility() {
    const bool visible = IsWindowVisible(hwnd_) && !IsIconic(hwnd_);
    if (visible == visible_) return;
    visible_ = visible;
    if (visible) {
        for (int i = 0; i < kStatusLineCount; ++i) SetStatusLine(i, lines_[static_cast<size_t>(i)]);
        showUptime();
    } else {
        KillTimer(hwnd_, kTmrTitle);
        titleTimerOn_ = false;
    }
    model().SetLiveStatusVisible(visible);
}

void MainWindow::showUptime() {
    const DWORD tick = GetTickCount();
    SetStatusLine(4, UptimeLine(tick));
    // While another timer wakes the window each second (a running schedule, the live status
    // lines), the line is rewritten on that timer's tick: one wake-up a second, not two.
    // Otherwise its own timer comes just after each second of the tick count.
    if ((timers_ && timers_->Armed()) || statTimerOn_) {
        if (titleTimerOn_) KillTimer(hwnd_, kTmrTitle);
        titleTimerOn_ = false;
        return;
    }
    SetTimer(hwnd_, kTmrTitle, 1000 - tick % 1000 + 10, nullptr);
    titleTimerOn_ = true;
}

void MainWindow::SetTaskBox(TaskKind kind, bool checked) {
    SendMessageA(taskBox(static_cast<int>(kind)), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void MainWindow::SetListPosition(int list, int position) {
    if (list < 0 || list >= kScheduleFieldCount || position < 0 || position >= listCount(list)) return;
    SendMessageA(scheduleList(list), CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

void MainWindow::SetStatusTimer(bool on) {
    if (on)
        SetTimer(hwnd_, kTmrStat, 1000, nullptr);
    else if (statTimerOn_)
        KillTimer(hwnd_, kTmrStat);
    statTimerOn_ = on;
    if (visible_) showUptime();  // the uptime line rides on it, or has its own timer again
}

void MainWindow::SyncEvaluationTimers() {
    if (!timers_) return;
    timers_->Sync();
    if (visible_) showUptime();
}

HICON MainWindow::programIcon() const { return reinterpret_cast<HICON>(GetClassLongPtrA(hwnd_, GCLP_HICON)); }

void MainWindow::ResetTray() {
    tray_.SetTip(VLM_PRODUCT_NAME);
    tray_.SetIcon(programIcon());
}

void MainWindow::SetReleaseBusy(bool busy) {
    SetWindowTextA(item(kBtnRelease), LoadText(busy ? Text::Releasing : Text::ReleaseMemoryCaption).c_str());
    EnableWindow(hwnd_, !busy);
    if (busy) UpdateWindow(hwnd_);
}

void MainWindow::OpenScheduleEditor(ScheduleKind kind) { deps_.companions.editors.OpenScheduleEditor(hwnd_, kind); }

// --- ProgramView --------------------------------------------------------------------------

void MainWindow::CloseMainWindow() { Exit(); }

void MainWindow::PerSecondTrayUpdate() {
    FloatingWindow& floating = deps_.companions.floating;
    const TrayTick tick =
        DecideTrayTick(menu_.FloatingChecked(), floating.ShowsTrafficLight(),
                       deps_.settings.Flag(SettingsFlag::TrayIcon), deps_.settings.Flag(SettingsFlag::TrayAnimation),
                       deps_.clock.Local().second, VLM_PRODUCT_NAME, model().ShownLine(2));
    if (tick.trafficLight) floating.SetTrafficLight(*tick.trafficLight);
    HICON icon = nullptr;
    if (tick.icon == TrayTick::Icon::Program) icon = programIcon();
    if (tick.icon == TrayTick::Icon::Alternate)
        icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_TRAY_ALTERNATE));
    tray_.Update(tick.tip ? &*tick.tip : nullptr, icon);
}

int MainWindow::ShowPreTaskReminder(const TaskSelection& selection, int request) {
    // Over the lock screen while it is up, so that the reminder can be seen and answered.
    HWND lock = deps_.companions.lockScreen.Handle();
    return deps_.companions.preTaskReminder.Show(lock ? lock : hwnd_, selection, request);
}

void MainWindow::EndPreTaskReminder() { deps_.companions.preTaskReminder.End(); }

void MainWindow::ShowMissedReminder(const LocalTime& due) {
    const std::string when = PadNumber(due.year, 4) + "-" + PadNumber(due.month, 2) + "-" + PadNumber(due.day, 2) + " " +
                             PadNumber(due.hour, 2) + ":" + PadNumber(due.minute, 2);
    const std::string line = FormatText(LoadText(Text::MissedReminderDue), {when});
    // Behind the lock screen it could not be read: it is shown after the unlock, due line and all.
    if (locked()) {
        popupsAfterUnlock_.push_back(line);
        return;
    }
    deps_.companions.reminders.ShowPopup(line);
}


void MainWindow::PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool MainWindow::LockScreenShown() { return deps_.companions.lockScreen.Shown(); }
void MainWindow::ShowLockScreen() { deps_.companions.lockScreen.Show(); }
void MainWindow::ShowReminderPopup() {
    // Behind the lock screen it could not be read: it waits for the unlock.
    if (locked()) {
        popupsAfterUnlock_.emplace_back();
        return;
    }
    deps_.companions.reminders.ShowPopup();
}
void MainWindow::SynchronizeTime() { deps_.companions.timeSync.Synchronize(hwnd_); }
void MainWindow::OpenSetPassword() {
    deps_.companions.passwords.OpenSetPassword(hwnd_, PasswordDialogMode::LockPassword);
}
void MainWindow::OpenListEditor(ExecutorList list) { deps_.companions.editors.OpenListEditor(hwnd_, ListKindOf(list)); }
void MainWindow::OpenReminderSetup() { deps_.companions.reminders.OpenSetup(hwnd_); }

// --- Exit ----------------------------------------------------------------------------------

void MainWindow::saveMainAndPosition() {
    RECT r;
    GetWindowRect(hwnd_, &r);
    WriteInt(deps_.config, ConfigKey::MainLeft, PixelsToTwips(r.left, dpi()));
    WriteInt(deps_.config, ConfigKey::MainTop, PixelsToTwips(r.top, dpi()));
    model().SaveMain();
}

void MainWindow::exitProgram() {
    exiting_ = true;
    RunStep([&] { model().SyncWakeTimer(true); });
    RunStep([&] { deps_.companions.sound.CloseAll(); });
    timers_->StopAll();
    for (UINT_PTR id : {kTmrAutoHideMainWindow, kTmrCloseMonitorKeys, kTmrHotkeyKeys, kTmrStat}) KillTimer(hwnd_, id);
    statTimerOn_ = false;
    if (IsIconic(hwnd_)) SendMessageA(hwnd_, WM_SYSCOMMAND, SC_RESTORE, 0);
    tray_.Remove();
    RunStep([&] { WriteNote(deps_.config); });
    // The other windows, the most recently opened first.
    RunStep([&] { deps_.companions.reminders.CloseAll(); });
    RunStep([&] { deps_.companions.lockScreen.CloseForSessionEnd(); });
    RunStep([&] { deps_.companions.floating.Close(); });
    if (deps_.settings.Flag(SettingsFlag::AnimateStartExit) && IsWindowVisible(hwnd_)) animate(false);
    ShowWindow(hwnd_, SW_HIDE);
    KillTimer(hwnd_, kTmrTitle);
    titleTimerOn_ = false;
    RunStep([&] { saveMainAndPosition(); });
    unregisterHotkeys();
    DestroyWindow(hwnd_);
}

// --- Settings, hotkeys, tray, session ------------------------------------------------------

void MainWindow::setTopmost(bool topmost) {
    SetForegroundWindow(hwnd_);
    SetWindowPos(hwnd_, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void MainWindow::pullOntoScreen() {
    RECT r;
    GetWindowRect(hwnd_, &r);
    Rect pulled = PullOntoScreen({r.left, r.top, r.right - r.left, r.bottom - r.top}, GetSystemMetrics(SM_CXSCREEN),
                                 GetSystemMetrics(SM_CYSCREEN));
    SetWindowPos(hwnd_, nullptr, pulled.left, pulled.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::ApplySettings() {
    const AppSettings& s = deps_.settings;
    // Chimes and background music.
    RunStep([&] { deps_.companions.sound.ApplySettings(); });
    // Auto-hide of the main window.
    const AutoHideChange autoHide =
        DecideAutoHide(s.Flag(SettingsFlag::AutoHideMainWindow), autoHideRunning_, deps_.companions.floating.OnTop());
    if (autoHide.startTimer) SetTimer(hwnd_, kTmrAutoHideMainWindow, 100, nullptr);
    if (autoHide.stopTimer) KillTimer(hwnd_, kTmrAutoHideMainWindow);
    if (autoHide.topmost) setTopmost(*autoHide.topmost);
    if (autoHide.floatingTopmostAgain) deps_.companions.floating.SetTopmost(true);
    if (autoHide.pullOntoScreen) pullOntoScreen();
    autoHideRunning_ = s.Flag(SettingsFlag::AutoHideMainWindow);
    // Tray icon.
    if (s.Flag(SettingsFlag::TrayIcon)) {
        tray_.Add(programIcon());
        tray_.SetTip(VLM_PRODUCT_NAME);
    } else {
        tray_.Remove();
    }
    RunStep(
        [&] { ApplyRunAtLogon(deps_.registry, s.Flag(SettingsFlag::RunAtLogon), deps_.lists.appDir, ExeBaseName()); });
    registerHotkeys();
    SetWindowOpacity(hwnd_, s.Opacity[0]);
    RunStep([&] { deps_.companions.floating.SetOpacity(s.Opacity[1]); });
    // Windows' automatic log-on and the start-up protection flag.
    RunStep([&] { ApplyAutoLogon(deps_.system, s); });
    RunStep([&] { deps_.companions.passwords.ApplyProtection(s); });
    // "Wake the computer for scheduled tasks" may have been switched on or off.
    RunStep([&] { model().SyncWakeTimer(); });
}

void MainWindow::RestoreMainWindow() {
    RECT r;
    GetWindowRect(hwnd_, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    model().RestoreMainDefaults();
}

bool MainWindow::HotkeyHeldElsewhere(const Hotkey& key) {
    for (const auto& held : registeredHotkeys_)
        if (held == key) return false;  // Velmora's own
    // A spare id, registered for a moment only: whether the system would give the combination.
    constexpr int kProbeId = kHotkeyCount;
    const UINT modifiers = (key.ctrl ? MOD_CONTROL : 0) | (key.alt ? MOD_ALT : 0) | (key.shift ? MOD_SHIFT : 0);
    if (!RegisterHotKey(hwnd_, kProbeId, modifiers | MOD_NOREPEAT, static_cast<UINT>(key.virtualKey))) return true;
    UnregisterHotKey(hwnd_, kProbeId);
    return false;
}

void MainWindow::registerHotkeys() {
    // A changed entry must not keep its old combination alive, and a combination that moved
    // to another entry must be free before that entry takes it: every one dropped first.
    unregisterHotkeys();
    std::vector<std::optional<Hotkey>> refused(kHotkeyCount);
    registeredHotkeys_.assign(kHotkeyCount, std::nullopt);
    for (int id = 0; id < kHotkeyCount; ++id) {
        if (auto key = DecodeHotkey(deps_.settings.Hotkeys[id])) {
            // Holding the keys must not repeat the action.
            UINT modifiers =
                MOD_NOREPEAT | (key->ctrl ? MOD_CONTROL : 0) | (key->alt ? MOD_ALT : 0) | (key->shift ? MOD_SHIFT : 0);
            if (RegisterHotKey(hwnd_, id, modifiers, static_cast<UINT>(key->virtualKey)))
                registeredHotkeys_[id] = key;
            else
                refused[id] = key;
        }
    }
    const std::string message = hotkeyRefusals_.Message(refused);
    if (!message.empty()) ReportError(message);
}

void MainWindow::unregisterHotkeys() {
    for (int id = 0; id < kHotkeyCount; ++id) UnregisterHotKey(hwnd_, id);
    registeredHotkeys_.clear();
}

void MainWindow::onHotkey(int id, int virtualKey) {
    if (locked()) return;  // the lock screen takes the keys; no hotkey acts behind it
    if (!hotkeyRepeats_.Press(id, virtualKey)) return;  // still held since its last press
    SetTimer(hwnd_, kTmrHotkeyKeys, 50, nullptr);
    const auto action = model().Hotkey(id);
    if (action == HotkeyAction::ToggleMainWindow) ToggleShown();
    if (action == HotkeyAction::WatchCloseMonitorKeys && !closeMonitorKeysWatched_) {
        closeMonitorKeysWatched_ = true;
        SetTimer(hwnd_, kTmrCloseMonitorKeys, 60, nullptr);
    }
}

void MainWindow::onTrayMessage(UINT mouseMessage) {
    if (mouseMessage == WM_LBUTTONDBLCLK) {
        ToggleShown();
    } else if (mouseMessage == WM_RBUTTONUP) {
        PopupMainMenu();
    }
}

void MainWindow::PopupMainMenu() {
    if (locked()) return;
    // The same menu as the tray's, so the same rule: not while a modal dialog is open.
    if (deps_.flags.ModalDialogOpen) return;
    menu_.SetShowHideCaption(IsWindowVisible(hwnd_) != FALSE);
    menu_.SetPostponed(scheduler().PostponedUntil().has_value());
    menu_.ApplyFloating(deps_.companions.floating.MenuState(states_.floatingColours));
    SetForegroundWindow(hwnd_);
    POINT pt;
    GetCursorPos(&pt);
    TrackPopupMenu(menu_.handle(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, hwnd_, nullptr);
    PostMessageA(hwnd_, WM_NULL, 0, 0);
}

std::optional<std::string> MainWindow::RunningTimeLeft() {
    if (states_.start) return std::nullopt;
    return model().ShownLine(2);
}

void MainWindow::saveForSessionEnd() {
    // Another program may still refuse the end of the session, so nothing is stopped here;
    // what exit would save is saved now (the position only of a window in its normal state).
    RunStep([&] { WriteNote(deps_.config); });
    RunStep([&] {
        if (IsIconic(hwnd_))
            model().SaveMain();
        else
            saveMainAndPosition();
    });
}

void MainWindow::endSession() {
    // The session ends: the task is cancelled and the program exits without a question.
    model().Cancel();
    exitProgram();
}

void MainWindow::autoHideTick() {
    if (IsIconic(hwnd_)) return;
    POINT pt;
    GetCursorPos(&pt);
    RECT r;
    GetWindowRect(hwnd_, &r);
    auto tw = [&](int px) { return PixelsToTwips(px, dpi()); };
    const Rect window{tw(r.left), tw(r.top), tw(r.right - r.left), tw(r.bottom - r.top)};
    const auto edge = static_cast<ScreenEdge>(deps_.settings.Choice(SettingsChoice::AutoHideEdge));
    // A pointer on the window's last pixel row or column still counts as inside.
    const Rect placed = AutoHidePosition(window, tw(pt.x), tw(pt.y), edge, tw(GetSystemMetrics(SM_CXSCREEN)),
                                         tw(GetSystemMetrics(SM_CYSCREEN)));
    if (placed == window) return;
    SetWindowPos(hwnd_, nullptr, TwipsToPixels(placed.left, dpi()), TwipsToPixels(placed.top, dpi()), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::OnTimer(UINT_PTR id) {
    if (timers_ && timers_->OnTimer(id)) {
        if (visible_) showUptime();
        return;
    }
    switch (id) {
        case kTmrTitle: showUptime(); break;
        case kTmrAutoHideMainWindow: autoHideTick(); break;
        case kTmrCloseMonitorKeys:
            if (model().CloseMonitorKeysReleased()) {
                KillTimer(hwnd_, kTmrCloseMonitorKeys);
                closeMonitorKeysWatched_ = false;
            }
            break;
        case kTmrHotkeyKeys:
            if (!hotkeyRepeats_.Watch([&](int vk) { return deps_.system.IsKeyDown(vk); }))
                KillTimer(hwnd_, kTmrHotkeyKeys);
            break;
        case kTmrStat:
            model().ShowLiveStatus();
            if (visible_) showUptime();
            break;
    }
}

void MainWindow::showNextCollectedError() {
    if (collectedErrors_.empty() || locked()) return;  // kept for the unlock
    const std::string text = collectedErrors_.front();
    collectedErrors_.pop_front();
    ReportError(text);
}

bool MainWindow::OnClose() {
    // While the lock screen is up, an exit (after a task, from a menu) waits for the unlock:
    // the lock would go with the program.
    if (!exiting_ && locked()) {
        exitAfterUnlock_ = true;
        return false;
    }
    if (!exiting_ && model().ConfirmExit()) exitProgram();
    return false;  // exit destroys the window itself
}

bool MainWindow::locked() { return deps_.companions.lockScreen.Shown(); }

void MainWindow::Report(const std::string& text) {
    // A box behind the lock screen could not be answered: it waits for the unlock.
    if (hwnd_ && locked()) {
        collectedErrors_.push_back(text);
        return;
    }
    deps_.prompter.Inform(text);
}

void MainWindow::afterUnlock() {
    if (locked()) return;  // a message from elsewhere while still locked
    for (const std::string& firstLine : std::exchange(popupsAfterUnlock_, {}))
        RunStep([&] { deps_.companions.reminders.ShowPopup(firstLine); });
    handOver_.AfterUnlock(hwnd_);
    for (size_t i = 0; i < collectedErrors_.size(); ++i) PostMessageA(hwnd_, kShowCollectedErrors, 0, 0);
    if (exitAfterUnlock_) {
        exitAfterUnlock_ = false;
        Exit();
    }
}

void MainWindow::OnDestroy() { PostQuitMessage(0); }

std::optional<LRESULT> MainWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (handOver_.OnMessage(msg)) return 0;
    switch (msg) {
        case WM_COPYDATA: return handOver_.OnCopyData(hwnd_, lp);
        case WM_HOTKEY: onHotkey(static_cast<int>(wp), HIWORD(lp)); return 0;
        case WM_SHOWWINDOW:
        case WM_SIZE:
            // Once the window has been shown, hidden, minimised or restored.
            PostMessageA(hwnd_, kVisibilityChanged, 0, 0);
            return std::nullopt;
        case kVisibilityChanged: updateVisibility(); return 0;
        case kShowCollectedErrors: showNextCollectedError(); return 0;
        case kAfterUnlock: afterUnlock(); return 0;
        case kTrayMessage:
            if (deps_.flags.ModalDialogOpen || locked()) return std::nullopt;
            onTrayMessage(static_cast<UINT>(lp));
            return 0;
        case kSocketMessage: deps_.companions.timeSync.OnSocket(wp, lp); return 0;
        case WM_POWERBROADCAST:
            // Sleep and wake: the schedule tells a sleep's gap from a late timer by both.
            if (wp == PBT_APMSUSPEND) model().PowerSuspend();
            if (wp == PBT_APMRESUMEAUTOMATIC || wp == PBT_APMRESUMESUSPEND) {
                model().PowerResume();
                SyncEvaluationTimers();
            }
            return TRUE;
        case DM_GETDEFID:
            if (!defaultButton_) return std::nullopt;
            return MAKELRESULT(defaultButton_, DC_HASDEFID);
        case WM_QUERYENDSESSION:
            if (!exiting_) saveForSessionEnd();
            return TRUE;
        case WM_ENDSESSION:
            // FALSE: another program refused, the session and the task go on.
            if (wp && !exiting_) endSession();
            return 0;
        case WM_SYSCOMMAND: {
            const LRESULT r = Default(msg, wp, lp);
            if ((wp & 0xFFF0) == SC_MINIMIZE && deps_.settings.Flag(SettingsFlag::HideOnMinimize))
                ShowWindow(hwnd_, SW_HIDE);
            return r;
        }
        case WM_CTLCOLORSTATIC: {
            // The read-only status lines on the window's face colour; the rest as usual.
            const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lp));
            if (id < kStatus || id >= kStatus + kStatusLineCount) return std::nullopt;
            HDC dc = reinterpret_cast<HDC>(wp);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
    }
    if (msg == taskbarCreated_ && taskbarCreated_ && deps_.settings.Flag(SettingsFlag::TrayIcon)) {
        tray_.Readd(programIcon());
        tray_.SetTip(VLM_PRODUCT_NAME);
        return 0;
    }
    return std::nullopt;
}

}  // namespace vlm
