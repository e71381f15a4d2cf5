#include "ui/settings/settings_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "base/errors.h"
#include "base/text_util.h"
#include "core/config/text_table.h"
#include "core/lists/file_dialog.h"
#include "platform/win32/scoped.h"
#include "ui/common/dpi.h"
#include "ui/settings/settings_ids.h"

namespace vlm {

namespace {

constexpr char kPanelClass[] = "VelmoraSettingsPanel";
constexpr UINT_PTR kTmrIsBackWave = 1;  // notices the end of the background music
constexpr UINT kBackWaveIntervalMs = 100;

// The frames, in the order of their ids.
enum Frame {
    kFrameSound,
    kFrameRunning,
    kFrameTray,
    kFrameStartup,
    kFrameTransparency,
    kFrameAutoHide,
    kFrameHotkey,
    kFrameRemind,
    kFrameMinimizing,
    kFrameAutoLogin,
    kFramePassword,
    kFrameOpening,
    kFrameRepeat,
    kFrameSleep,
    kFrameCount
};
const Text kFrameCaptions[kFrameCount] = {Text::FrameSound,
                                          Text::FrameWhenRunningTask,
                                          Text::FrameSystemTray,
                                          Text::FrameStartup,
                                          Text::FrameTransparency,
                                          Text::FrameAutoHide,
                                          Text::FrameHotkey,
                                          Text::FrameRemind,
                                          Text::FrameWhenMinimizing,
                                          Text::FrameAutoLogin,
                                          Text::FramePasswordProtection,
                                          Text::FrameOpeningSaving,
                                          Text::FrameRepeat,
                                          Text::SleepFrame};

// Labels: la(4), the two transparency labels, the repeat line's two and its note.
enum Label { kLabelUnit, kLabelMainOpacity, kLabelFloatingOpacity, kLabelRepeat, kLabelTimes, kLabelNote };

// The sound rows: path box Txt(row), buttons Add, Play, Stop = Btn(3 row) to Btn(3 row + 2).
const SoundAlias kSoundAliases[3] = {SoundAlias::TaskTip, SoundAlias::BaoShi, SoundAlias::BaoShi1};

// Check box n's caption.
std::string flagCaption(int n) {
    if (n >= 97) return LoadText(Text::ModifierCtrl + (n - 97));
    if (n == kSettingsChkWakeForTasks) return LoadText(Text::WakeForTasksBox);
    if (n == kSettingsChkPerformMissed) return LoadText(Text::PerformMissedBox);
    return LoadText(Text::FlagRemindBeforeTask + n);
}

// The viewport and the panel inside it: plain windows, subclassed by the dialog so that their
// controls' notifications reach it (SettingsDialog::OnControlMessage).
void registerPanelClass() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    if (GetClassInfoExA(instance, kPanelClass, &wc)) return;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kPanelClass;
    RegisterClassExA(&wc);
}

// A system metric at the window's DPI.
int metric(int index, UINT dpi) {
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(WindowDpi(nullptr)));
}

}  // namespace

SettingsDialog::SettingsDialog(const SettingsServices& services, const SettingsPartners& partners)
    : services_(services), partners_(partners), form_(services.settings) {}

SettingsDialog::~SettingsDialog() {
    if (hwnd()) DestroyWindow(hwnd());
}

std::string SettingsDialog::Caption() const { return LoadText(Text::SettingsSection); }

HWND SettingsDialog::ctl(int id) const { return SettingsControl(hwnd(), id); }

HWND SettingsDialog::panelControl(const char* cls, const std::string& text, DWORD style, int id, DWORD exStyle) {
    HWND c = CreateWindowExA(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, panel_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (c) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
    return c;
}

// --- Creation ------------------------------------------------------------------------------

void SettingsDialog::OnCreate() {
    registerPanelClass();
    viewport_ = CreateWindowExA(WS_EX_CONTROLPARENT, kPanelClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10,
                                10, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSettingsViewportId)),
                                GetModuleHandleA(nullptr), nullptr);
    panel_ = CreateWindowExA(WS_EX_CONTROLPARENT, kPanelClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, viewport_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSettingsPanelId)), GetModuleHandleA(nullptr),
                             nullptr);
    subclass(viewport_, kSubclassPanel);
    subclass(panel_, kSubclassPanel);
    createControls();
    makeControl(WC_SCROLLBARA, "", SBS_VERT | WS_TABSTOP, kSettingsVsId);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, kSettingsScrollMax, 1, 0, 0};
    SetScrollInfo(item(kSettingsVsId), SB_CTL, &si, FALSE);
    makeControl(WC_BUTTONA, LoadText(Text::ButtonRestore), BS_PUSHBUTTON | WS_TABSTOP, SettingsBtnId(16));
    makeControl(WC_BUTTONA, LoadText(Text::ButtonOk), BS_DEFPUSHBUTTON | WS_TABSTOP, SettingsBtnId(12));
    makeControl(WC_BUTTONA, LoadText(Text::ButtonCancelDialog), BS_PUSHBUTTON | WS_TABSTOP, SettingsBtnId(14));
    makeControl(WC_BUTTONA, LoadText(Text::ButtonApply), BS_PUSHBUTTON | WS_TABSTOP, SettingsBtnId(13));
    addTips();
    showForm();
    // The music may already play: its controls wait until it has been stopped.
    if (partners_.sound.BackgroundMusicPlaying()) SetTimer(hwnd(), kTmrIsBackWave, kBackWaveIntervalMs, nullptr);
    SetForegroundWindow(hwnd());
}

void SettingsDialog::createControls() {
    auto frame = [&](Frame f) {
        panelControl(WC_BUTTONA, LoadText(kFrameCaptions[f]), BS_GROUPBOX, SettingsFrameId(f));
    };
    auto check = [&](int n) {
        panelControl(WC_BUTTONA, flagCaption(n), BS_AUTOCHECKBOX | WS_TABSTOP, SettingsChkId(n));
    };
    auto list = [&](int n) {
        return panelControl(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, SettingsCboId(n));
    };
    auto entries = [](HWND combo, const std::vector<std::string>& texts) {
        for (const auto& t : texts) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    };
    auto button = [&](int n, Text caption) {
        panelControl(WC_BUTTONA, LoadText(caption), BS_PUSHBUTTON | WS_TABSTOP, SettingsBtnId(n));
    };
    auto label = [&](Label l, const std::string& text, DWORD style = SS_LEFT) {
        panelControl(WC_STATICA, text, style | SS_NOPREFIX, SettingsLabelId(l));
    };
    auto soundButtons = [&](int first) {
        button(first, Text::SoundAdd);
        button(first + 1, Text::SoundPlay);
        button(first + 2, Text::SoundStop);
    };

    frame(kFrameSound);
    check(0);
    std::vector<std::string> durations;
    for (int p = 0; p < kWarningDurationCount; ++p) durations.push_back(WarningDurationEntry(p));
    entries(list(0), durations);
    label(kLabelUnit, "");
    for (int row = 0; row < 3; ++row) {
        check(row + 1);
        panelControl(WC_EDITA, "", ES_AUTOHSCROLL | WS_TABSTOP, SettingsTxtId(row), WS_EX_CLIENTEDGE);
        soundButtons(3 * row);
    }
    check(4);
    check(5);
    soundButtons(9);
    check(6);
    frame(kFrameRunning);
    check(7);
    check(8);
    frame(kFrameTray);
    check(9);
    check(10);
    frame(kFrameStartup);
    for (int n = 11; n <= 14; ++n) check(n);
    frame(kFrameSleep);
    check(kSettingsChkWakeForTasks);
    check(kSettingsChkPerformMissed);

    frame(kFrameTransparency);
    for (int n = 0; n < 2; ++n) {
        label(n == 0 ? kLabelMainOpacity : kLabelFloatingOpacity,
              LoadText(n == 0 ? Text::MainTransparence : Text::FloatingTransparence));
        HWND bar = panelControl(WC_SCROLLBARA, "", SBS_HORZ | WS_TABSTOP, SettingsHsId(n));
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 255, 1, 0, 0};
        SetScrollInfo(bar, SB_CTL, &si, FALSE);
    }
    frame(kFrameAutoHide);
    check(15);
    entries(list(1),
            {LoadText(Text::EdgeTop), LoadText(Text::EdgeBottom), LoadText(Text::EdgeLeft), LoadText(Text::EdgeRight)});
    frame(kFrameHotkey);
    std::vector<std::string> actions;
    for (int e = 0; e < kHotkeyCount; ++e) actions.push_back(HotkeyActionName(e));
    entries(list(2), actions);
    for (int n = 97; n <= 99; ++n) check(n);
    HWND key = panelControl(WC_EDITA, "", ES_CENTER | WS_TABSTOP, SettingsTxtId(3), WS_EX_CLIENTEDGE);
    subclass(key, kSubclassKeyBox);
    frame(kFrameRemind);
    for (int n = 16; n <= 18; ++n) check(n);
    frame(kFrameMinimizing);
    check(19);
    frame(kFrameAutoLogin);
    check(20);
    button(15, Text::AutoLogonSettings);
    frame(kFramePassword);
    check(22);
    button(17, Text::PasswordSettings);
    frame(kFrameOpening);
    check(21);
    frame(kFrameRepeat);
    label(kLabelRepeat, LoadText(Text::RepeatLabel));
    std::vector<std::string> repeats;
    for (int n = 0; n < kRepeatCountEntries; ++n) repeats.push_back(std::to_string(n));
    entries(list(3), repeats);
    label(kLabelTimes, LoadText(Text::RepeatTimes));
    label(kLabelNote, LoadText(Text::RepeatNote));
}

void SettingsDialog::addTips() {
    tips_.Create(hwnd(), true);
    tips_.Add(ctl(SettingsCboId(0)), LoadText(Text::TipWarningDuration));
    const Text rowTips[3] = {Text::TipAddAudio, Text::TipPlayAudio, Text::TipStopPlay};
    const Text musicTips[3] = {Text::TipAddMusic, Text::TipPlayMusic, Text::TipStopMusic};
    for (int row = 0; row < 3; ++row) {
        tips_.Add(ctl(SettingsTxtId(row)), LoadText(Text::TipSoundPath));
        for (int k = 0; k < 3; ++k) tips_.Add(ctl(SettingsBtnId(3 * row + k)), LoadText(rowTips[k]));
    }
    for (int k = 0; k < 3; ++k) tips_.Add(ctl(SettingsBtnId(9 + k)), LoadText(musicTips[k]));
    tips_.Add(ctl(SettingsBtnId(12)), LoadText(Text::TipOk));
    tips_.Add(ctl(SettingsBtnId(13)), LoadText(Text::TipApply));
    tips_.Add(ctl(SettingsBtnId(14)), LoadText(Text::TipCancel));
    tips_.Add(ctl(SettingsBtnId(16)), LoadText(Text::TipRestore));
    tips_.Add(ctl(SettingsTxtId(3)), LoadText(Text::TipHotkeyKey));
}

// --- Showing the values --------------------------------------------------------------------

void SettingsDialog::showForm() {
    for (int n = 0; n < kSettingsFlagCount; ++n)
        SendMessageA(ctl(SettingsChkId(n)), BM_SETCHECK, form_.SettingsFlags[n] ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(ctl(SettingsChkId(kSettingsChkWakeForTasks)), BM_SETCHECK,
                 form_.WakeForTasks ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(ctl(SettingsChkId(kSettingsChkPerformMissed)), BM_SETCHECK,
                 form_.PerformMissedTasks ? BST_CHECKED : BST_UNCHECKED, 0);
    for (int n = 0; n < 4; ++n)
        SendMessageA(ctl(SettingsCboId(n)), CB_SETCURSEL, static_cast<WPARAM>(form_.SettingsChoices[n]), 0);
    for (int row = 0; row < 3; ++row) SetWindowTextA(ctl(SettingsTxtId(row)), form_.SoundFiles[row].c_str());
    for (int n = 0; n < 2; ++n) {
        SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, form_.Opacity[n], 0};
        SetScrollInfo(ctl(SettingsHsId(n)), SB_CTL, &si, TRUE);
    }
    SetWindowTextA(ctl(SettingsLabelId(kLabelUnit)), WarningDurationUnit(form_.SettingsChoices[0]).c_str());
    showHotkey();
    applyEnables();
}

void SettingsDialog::showHotkey() {
    const std::string& entry = form_.Hotkeys[static_cast<size_t>(form_.Choice(SettingsChoice::HotkeyShown))];
    for (int m = 0; m < 3; ++m)
        SendMessageA(ctl(SettingsChkId(97 + m)), BM_SETCHECK, HotkeyModifier(entry, m) ? BST_CHECKED : BST_UNCHECKED,
                     0);
    SetWindowTextA(ctl(SettingsTxtId(3)), HotkeyKeyText(entry).c_str());
}

void SettingsDialog::applyEnables() {
    const SettingsEnables e = EnablesFor(form_, partners_.sound.BackgroundMusicPlaying());
    auto enable = [&](int id, bool on) { EnableWindow(ctl(id), on); };
    enable(SettingsChkId(1), e.playSound);
    enable(SettingsCboId(0), e.warningDuration);
    for (int row = 0; row < 3; ++row) {
        enable(SettingsTxtId(row), e.soundRow[row]);
        for (int k = 0; k < 3; ++k) enable(SettingsBtnId(3 * row + k), e.soundRow[row]);
    }
    enable(SettingsChkId(5), e.music);
    enable(SettingsChkId(6), e.musicLoop);
    enable(SettingsBtnId(9), e.musicAddPlay);
    enable(SettingsBtnId(10), e.musicAddPlay);
    enable(SettingsBtnId(11), e.musicStop);
    enable(SettingsCboId(1), e.autoHideEdge);
    enable(SettingsBtnId(15), e.autoLogonSettings);
    enable(SettingsBtnId(17), e.passwordSettings);
    enable(SettingsTxtId(3), e.hotkeyKey);
}

void SettingsDialog::readTexts() {
    for (int row = 0; row < 3; ++row) form_.SoundFiles[row] = WindowText(ctl(SettingsTxtId(row)));
}

// --- Layout --------------------------------------------------------------------------------

std::optional<SIZE> SettingsDialog::Layout() {
    // The panel's controls are not the dialog's children: they get the font of this DPI here.
    for (HWND c = GetWindow(panel_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);

    const int margin = S(10), pad = S(10), gap = S(6), indent = S(18), frameGap = S(8);
    const int textHeight = textSize("").cy;
    const int buttonHeight = std::max(S(23), textHeight + S(8));
    auto width = [&](const std::string& t) { return static_cast<int>(textSize(t).cx); };
    auto checkWidth = [&](int n) { return CheckBoxWidth(width(flagCaption(n)), dpi()); };
    auto buttonWidth = [&](const std::string& t) { return std::max(S(50), PushButtonWidth(width(t), dpi())); };
    auto comboWidth = [&](int n) {
        int widest = 0;
        const int count = static_cast<int>(SendMessageA(ctl(SettingsCboId(n)), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char entry[128] = {};
            SendMessageA(ctl(SettingsCboId(n)), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
            widest = std::max(widest, width(entry));
        }
        return DropDownWidth(widest, dpi()) + S(4);
    };
    // The closed height of a drop-down list in this font sets the height of a row.
    place(ctl(SettingsCboId(0)), 0, 0, S(60), S(200));
    RECT combo;
    GetWindowRect(ctl(SettingsCboId(0)), &combo);
    const int comboHeight = combo.bottom - combo.top;
    const int rowHeight = std::max(comboHeight, buttonHeight) + S(3);
    const int frameTop = textHeight + S(4);  // below the frame's caption

    // Column widths from what their rows need.
    const int soundButton = std::max({buttonWidth(LoadText(Text::SoundAdd)), buttonWidth(LoadText(Text::SoundPlay)),
                                      buttonWidth(LoadText(Text::SoundStop))});
    const int soundButtons = 3 * soundButton + 2 * S(4);
    const int unitWidth = std::max(width(LoadText(Text::UnitSeconds)), width(LoadText(Text::UnitMinutes))) + S(2);
    int leftInner =
        std::max({checkWidth(0) + gap + comboWidth(0) + S(4) + unitWidth, indent + S(150) + gap + soundButtons,
                  checkWidth(5) + gap + soundButtons, indent + checkWidth(1), indent + checkWidth(6)});
    for (int n : {2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, kSettingsChkWakeForTasks, kSettingsChkPerformMissed})
        leftInner = std::max(leftInner, checkWidth(n));
    for (Frame f : {kFrameSound, kFrameRunning, kFrameTray, kFrameStartup, kFrameSleep})
        leftInner = std::max(leftInner, GroupBoxWidth(width(LoadText(kFrameCaptions[f])), dpi()) - 2 * pad);
    const int modifiers = checkWidth(97) + checkWidth(98) + checkWidth(99) + 3 * gap;
    const int keyBox = std::max(S(48), width("F16") + S(16));
    int rightInner =
        std::max({S(220), width(LoadText(Text::MainTransparence)), width(LoadText(Text::FloatingTransparence)),
                  checkWidth(15) + gap + comboWidth(1), comboWidth(2), modifiers + keyBox,
                  checkWidth(20) + gap + buttonWidth(LoadText(Text::AutoLogonSettings)),
                  checkWidth(22) + gap + buttonWidth(LoadText(Text::PasswordSettings)),
                  width(LoadText(Text::RepeatLabel)) + S(2)});
    for (int n : {16, 17, 18, 19, 21}) rightInner = std::max(rightInner, checkWidth(n));
    for (Frame f : {kFrameTransparency, kFrameAutoHide, kFrameHotkey, kFrameRemind, kFrameMinimizing, kFrameAutoLogin,
                    kFramePassword, kFrameOpening, kFrameRepeat})
        rightInner = std::max(rightInner, GroupBoxWidth(width(LoadText(kFrameCaptions[f])), dpi()) - 2 * pad);

    // Placing within a row: controls centred on the row's middle.
    auto at = [&](int id, int x, int y, int w, int h) { place(ctl(id), x, y + (rowHeight - h) / 2, w, h); };
    auto atCheck = [&](int n, int x, int y) { at(SettingsChkId(n), x, y, checkWidth(n), textHeight + S(4)); };
    auto atList = [&](int n, int x, int y, int w) {
        place(ctl(SettingsCboId(n)), x, y + (rowHeight - comboHeight) / 2, w, S(220));
    };
    auto atButton = [&](int n, int x, int y, int w) { at(SettingsBtnId(n), x, y, w, buttonHeight); };
    auto atLabel = [&](int l, int x, int y, int w) { at(SettingsLabelId(l), x, y, w, textHeight); };
    // A frame of `rows` rows (and `extra` pixels more) at y; returns the y below it.
    auto frame = [&](Frame f, int x, int y, int inner, int rows, int extra = 0) {
        const int height = frameTop + rows * rowHeight + extra + S(6);
        place(ctl(SettingsFrameId(f)), x, y, inner + 2 * pad, height);
        return y + height + frameGap;
    };

    // Left column.
    const int lx = margin, li = lx + pad;
    int y = margin;
    {
        int r = y + frameTop;
        const int buttonsLeft = li + leftInner - soundButtons;
        auto soundRowButtons = [&](int first, int rowY) {
            for (int k = 0; k < 3; ++k) atButton(first + k, buttonsLeft + k * (soundButton + S(4)), rowY, soundButton);
        };
        atCheck(0, li, r);
        atList(0, li + checkWidth(0) + gap, r, comboWidth(0));
        atLabel(kLabelUnit, li + checkWidth(0) + gap + comboWidth(0) + S(4), r, unitWidth);
        for (int row = 0; row < 3; ++row) {
            r += rowHeight;
            atCheck(row + 1, row == 0 ? li + indent : li, r);
            r += rowHeight;
            at(SettingsTxtId(row), li + indent, r, buttonsLeft - gap - li - indent, textHeight + S(8));
            soundRowButtons(3 * row, r);
        }
        r += rowHeight;
        atCheck(4, li, r);
        r += rowHeight;
        atCheck(5, li, r);
        soundRowButtons(9, r);
        r += rowHeight;
        atCheck(6, li + indent, r);
        y = frame(kFrameSound, lx, y, leftInner, 10);
    }
    auto checkFrame = [&](Frame f, int x, int yTop, int inner, std::initializer_list<int> checks) {
        int r = yTop + frameTop;
        for (int n : checks) {
            atCheck(n, x + pad, r);
            r += rowHeight;
        }
        return frame(f, x, yTop, inner, static_cast<int>(checks.size()));
    };
    y = checkFrame(kFrameRunning, lx, y, leftInner, {7, 8});
    y = checkFrame(kFrameTray, lx, y, leftInner, {9, 10});
    y = checkFrame(kFrameStartup, lx, y, leftInner, {11, 12, 13, 14});
    y = checkFrame(kFrameSleep, lx, y, leftInner, {kSettingsChkWakeForTasks, kSettingsChkPerformMissed});
    const int leftBottom = y;

    // Right column.
    const int rx = lx + leftInner + 2 * pad + S(10), ri = rx + pad;
    y = margin;
    {
        int r = y + frameTop;
        const int barHeight = metric(SM_CYHSCROLL, dpi());
        for (int n = 0; n < 2; ++n) {
            atLabel(n == 0 ? kLabelMainOpacity : kLabelFloatingOpacity, ri, r, rightInner);
            r += rowHeight;
            at(SettingsHsId(n), ri, r, rightInner, barHeight);
            r += rowHeight;
        }
        y = frame(kFrameTransparency, rx, y, rightInner, 4);
    }
    {
        const int r = y + frameTop;
        atCheck(15, ri, r);
        atList(1, ri + checkWidth(15) + gap, r, comboWidth(1));
        y = frame(kFrameAutoHide, rx, y, rightInner, 1);
    }
    {
        int r = y + frameTop;
        atList(2, ri, r, comboWidth(2));
        r += rowHeight;
        int x = ri;
        for (int n = 97; n <= 99; ++n) {
            atCheck(n, x, r);
            x += checkWidth(n) + gap;
        }
        at(SettingsTxtId(3), x, r, keyBox, textHeight + S(8));
        y = frame(kFrameHotkey, rx, y, rightInner, 2);
    }
    y = checkFrame(kFrameRemind, rx, y, rightInner, {16, 17, 18});
    y = checkFrame(kFrameMinimizing, rx, y, rightInner, {19});
    {
        const int r = y + frameTop;
        atCheck(20, ri, r);
        atButton(15, ri + checkWidth(20) + gap, r, buttonWidth(LoadText(Text::AutoLogonSettings)));
        y = frame(kFrameAutoLogin, rx, y, rightInner, 1);
    }
    {
        const int r = y + frameTop;
        atCheck(22, ri, r);
        atButton(17, ri + checkWidth(22) + gap, r, buttonWidth(LoadText(Text::PasswordSettings)));
        y = frame(kFramePassword, rx, y, rightInner, 1);
    }
    y = checkFrame(kFrameOpening, rx, y, rightInner, {21});
    {
        int r = y + frameTop;
        atLabel(kLabelRepeat, ri, r, rightInner);
        r += rowHeight;
        atList(3, ri, r, comboWidth(3));
        atLabel(kLabelTimes, ri + comboWidth(3) + S(4), r, width(LoadText(Text::RepeatTimes)) + S(2));
        r += rowHeight;
        // The note, wrapped to the frame's width.
        RECT note{0, 0, rightInner, 0};
        {
            ScopedWindowDc dc(hwnd());
            ScopedSelect selected(dc.get(), font());
            DrawTextA(dc.get(), LoadText(Text::RepeatNote).c_str(), -1, &note,
                      DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        }
        place(ctl(SettingsLabelId(kLabelNote)), ri, r, rightInner, note.bottom);
        y = frame(kFrameRepeat, rx, y, rightInner, 2, note.bottom + S(2));
    }
    const int rightBottom = y;

    // The panel scrolls through 23 steps inside a viewport of 6495 twips at most.
    const int panelWidth = rx + rightInner + 2 * pad + margin;
    int panelHeight = std::max(leftBottom, rightBottom) + margin - frameGap;
    const int viewportHeight = std::min(TwipsToPixels(6495, dpi()), panelHeight);
    scrollStep_ = (panelHeight - viewportHeight + kSettingsScrollMax - 1) / kSettingsScrollMax;
    panelHeight = viewportHeight + kSettingsScrollMax * scrollStep_;
    const int barWidth = metric(SM_CXVSCROLL, dpi());
    MoveWindow(viewport_, margin, margin, panelWidth, viewportHeight, FALSE);
    MoveWindow(panel_, 0, -scroll_ * scrollStep_, panelWidth, panelHeight, FALSE);
    place(kSettingsVsId, margin + panelWidth, margin, barWidth, viewportHeight);

    // The buttons below: "&Restore" at the left, "&Ok", "&Apply", "&Cancel" at the right.
    const int bottomButton =
        std::max({S(80), buttonWidth(LoadText(Text::ButtonOk)), buttonWidth(LoadText(Text::ButtonApply)),
                  buttonWidth(LoadText(Text::ButtonCancelDialog))});
    const int clientWidth = margin + panelWidth + barWidth + margin;
    const int by = margin + viewportHeight + S(10);
    place(SettingsBtnId(16), margin, by, std::max(S(80), buttonWidth(LoadText(Text::ButtonRestore))),
          buttonHeight + S(2));
    int x = clientWidth - margin - 3 * bottomButton - 2 * gap;
    for (int n : {12, 13, 14}) {
        place(SettingsBtnId(n), x, by, bottomButton, buttonHeight + S(2));
        x += bottomButton + gap;
    }
    return SIZE{clientWidth, by + buttonHeight + S(2) + margin};
}

// --- Scrolling -----------------------------------------------------------------------------

void SettingsDialog::setScroll(int value) {
    value = std::clamp(value, 0, kSettingsScrollMax);
    if (value == scroll_) return;
    scroll_ = value;
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, value, 0};
    SetScrollInfo(item(kSettingsVsId), SB_CTL, &si, TRUE);
    SetWindowPos(panel_, nullptr, 0, -scroll_ * scrollStep_, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SettingsDialog::onScrollBar(HWND bar, int request) {
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, SB_CTL, &si);
    const int large = bar == item(kSettingsVsId) ? kSettingsScrollLargeStep : 10;
    int value = si.nPos;
    switch (request) {
        case SB_LINEUP: value -= 1; break;
        case SB_LINEDOWN: value += 1; break;
        case SB_PAGEUP: value -= large; break;
        case SB_PAGEDOWN: value += large; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: value = si.nTrackPos; break;
        case SB_TOP: value = si.nMin; break;
        case SB_BOTTOM: value = si.nMax; break;
        default: return;
    }
    value = std::clamp(value, si.nMin, si.nMax);
    if (bar == item(kSettingsVsId)) return setScroll(value);
    SCROLLINFO pos{sizeof pos, SIF_POS, 0, 0, 0, value, 0};
    SetScrollInfo(bar, SB_CTL, &pos, TRUE);
    for (int n = 0; n < 2; ++n)
        if (bar == ctl(SettingsHsId(n))) form_.Opacity[n] = value;
}

// --- Commands ------------------------------------------------------------------------------

void SettingsDialog::onCheck(int n) {
    const bool checked = SendMessageA(ctl(SettingsChkId(n)), BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (n >= 97) {
        const auto shown = static_cast<size_t>(form_.Choice(SettingsChoice::HotkeyShown));
        auto modifier = [&](int m) {
            return SendMessageA(ctl(SettingsChkId(97 + m)), BM_GETCHECK, 0, 0) == BST_CHECKED;
        };
        form_.Hotkeys[shown] = WithModifiers(form_.Hotkeys[shown], modifier(0), modifier(1), modifier(2));
    } else if (n == kSettingsChkWakeForTasks) {
        form_.WakeForTasks = checked;
    } else if (n == kSettingsChkPerformMissed) {
        form_.PerformMissedTasks = checked;
    } else {
        form_.SettingsFlags[n] = checked ? 1 : 0;
        // "Cycle play" counts at once, for the music that plays now.
        if (n == static_cast<int>(SettingsFlag::BackgroundMusicLoop))
            services_.settings.SetFlag(SettingsFlag::BackgroundMusicLoop, checked);
    }
    applyEnables();
}

void SettingsDialog::onHotkeyKey(const std::optional<std::string>& entry) {
    if (!entry) return;
    form_.Hotkeys[static_cast<size_t>(form_.Choice(SettingsChoice::HotkeyShown))] = *entry;
    SetWindowTextA(ctl(SettingsTxtId(3)), HotkeyKeyText(*entry).c_str());
}

void SettingsDialog::addSound(int row) {
    const FileDialogResult chosen =
        ShowFileDialog(services_.lists.dialogs, reinterpret_cast<WindowHandle>(hwnd()), FileDialogMode::Open,
                       LoadText(Text::AudioFileFilter), services_.settings.Flag(SettingsFlag::ResolveShortcuts));
    if (chosen.ok) SetWindowTextA(ctl(SettingsTxtId(row)), chosen.paths.front().c_str());
}

void SettingsDialog::playSound(int row) {
    const std::string path = Trim(WindowText(ctl(SettingsTxtId(row))));
    if (!path.empty()) {
        partners_.sound.PlaySoundFile(path, kSoundAliases[row]);
    } else if (services_.prompter.AskYesNo(LoadText(Text::AskAddSoundToPlay))) {
        addSound(row);
    }
}

void SettingsDialog::playMusic() {
    const ItemList music = LoadListForUse(services_.lists, ListKind::BackgroundMusic).list;
    if (const auto question = MusicPlayQuestion(music)) {
        if (services_.prompter.AskYesNo(*question)) partners_.openMusicEditor(hwnd());
        return;
    }
    partners_.sound.StartBackgroundMusic();
    SetTimer(hwnd(), kTmrIsBackWave, kBackWaveIntervalMs, nullptr);
    applyEnables();
}

void SettingsDialog::stopMusic() {
    partners_.sound.StopBackgroundMusic();
    KillTimer(hwnd(), kTmrIsBackWave);
    applyEnables();
}

bool SettingsDialog::store() {
    readTexts();
    const ItemList music = LoadListForUse(services_.lists, ListKind::BackgroundMusic).list;
    const auto refusal = CheckSettings(form_, services_.settings, music,
                                       [&](const Hotkey& key) { return partners_.host.HotkeyHeldElsewhere(key); });
    if (refusal) {
        if (!refusal->question) {
            services_.prompter.Inform(refusal->message);
            return false;
        }
        if (!services_.prompter.AskYesNo(refusal->message)) return false;
        switch (refusal->remedy) {
            case SettingsRemedy::AddSound0: addSound(0); break;
            case SettingsRemedy::AddSound1: addSound(1); break;
            case SettingsRemedy::AddSound2: addSound(2); break;
            case SettingsRemedy::OpenMusicEditor: partners_.openMusicEditor(hwnd()); break;
            case SettingsRemedy::None: break;
        }
        return false;
    }
    StoreSettings(services_.config, services_.protection, services_.settings, form_);
    partners_.host.ApplySettings();
    return true;
}

void SettingsDialog::restore() {
    if (!services_.prompter.AskYesNo(LoadText(Text::AskRestoreAll), PromptIcon::Question)) return;
    RunStep([&] { partners_.passwords.RestoreDefaults(); });
    RunStep([&] { partners_.host.RestoreMainWindow(); });
    form_ = RestoredSettings(services_.settings);
    services_.settings = form_;
    showForm();
    RunStep([&] { onButton(13); });  // Apply
    RunStep([&] { partners_.floating.RestoreDefaults(); });
    RunStep([&] {
        DeleteRestoredData(services_.config, services_.lists.helpers, services_.lists.appDir,
                           reinterpret_cast<WindowHandle>(hwnd()));
    });
}

void SettingsDialog::onButton(int n) {
    if (n >= 0 && n < 9) {
        const int row = n / 3;
        if (n % 3 == 0) addSound(row);
        if (n % 3 == 1) playSound(row);
        if (n % 3 == 2) partners_.sound.CloseSound(kSoundAliases[row]);
        return;
    }
    switch (n) {
        case 9: partners_.openMusicEditor(hwnd()); break;
        case 10: playMusic(); break;
        case 11: stopMusic(); break;
        case 12:
            if (store()) Close();
            break;
        case 13:
            if (store() && form_.Flag(SettingsFlag::BackgroundMusic)) {
                // The music was started by the settings if it was not playing.
                SetTimer(hwnd(), kTmrIsBackWave, kBackWaveIntervalMs, nullptr);
                applyEnables();
            }
            break;
        case 14: Close(); break;
        case 15: partners_.passwords.OpenSetPassword(hwnd(), PasswordDialogMode::AutoLogon); break;
        case 16: restore(); break;
        case 17: partners_.passwords.OpenSetPassword(hwnd(), PasswordDialogMode::StartupPassword); break;
    }
}

void SettingsDialog::OnCommand(int id, int code, HWND control) {
    for (int n = 0; n < 4; ++n) {
        if (id != SettingsCboId(n)) continue;
        if (code != CBN_SELCHANGE) return;
        const auto position = static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0));
        if (position < 0) return;
        form_.SettingsChoices[n] = position;
        if (n == 0) SetWindowTextA(ctl(SettingsLabelId(kLabelUnit)), WarningDurationUnit(position).c_str());
        if (n == 2) {
            showHotkey();
            applyEnables();
        }
        return;
    }
    if (control && code != BN_CLICKED) return;
    for (int n : {97, 98, 99}) {
        if (id == SettingsChkId(n)) return onCheck(n);
    }
    for (int n = 0; n <= kSettingsChkPerformMissed; ++n)
        if (id == SettingsChkId(n)) return onCheck(n);
    for (int n = 0; n <= 17; ++n)
        if (id == SettingsBtnId(n)) return onButton(n);
}

void SettingsDialog::OnTimer(UINT_PTR id) {
    // The music has ended by itself: as if "Stop" had been pressed.
    if (id == kTmrIsBackWave && !partners_.sound.BackgroundMusicPlaying()) stopMusic();
}

void SettingsDialog::OnDestroy() {
    partners_.sound.CloseSound(SoundAlias::TaskTip);
    KillTimer(hwnd(), kTmrIsBackWave);
    tips_.Destroy();
}

std::optional<LRESULT> SettingsDialog::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_MOUSEWHEEL: setScroll(WheelScroll(scroll_, GET_WHEEL_DELTA_WPARAM(wp))); return TRUE;
        case WM_VSCROLL:
        case WM_HSCROLL:
            if (lp) onScrollBar(reinterpret_cast<HWND>(lp), LOWORD(wp));
            return TRUE;
    }
    return std::nullopt;
}

std::optional<LRESULT> SettingsDialog::OnControlMessage(UINT_PTR id, HWND, UINT msg, WPARAM wp, LPARAM lp) {
    if (id == kSubclassPanel) {
        // The viewport and the panel hand their controls' notifications to the dialog.
        if (msg == WM_COMMAND || msg == WM_HSCROLL || msg == WM_NOTIFY) return SendMessageA(hwnd(), msg, wp, lp);
        return std::nullopt;
    }
    const std::string& entry = form_.Hotkeys[static_cast<size_t>(form_.Choice(SettingsChoice::HotkeyShown))];
    switch (msg) {
        // Every key and character is the dialog's: the key box only shows the key chosen.
        case WM_KEYDOWN: onHotkeyKey(EntryForKeyDown(entry, static_cast<int>(wp))); return 0;
        case WM_SYSKEYDOWN:
            // F10 comes as a system key; Alt and the access keys go on as usual.
            if (wp != VK_F10) break;
            onHotkeyKey(EntryForKeyDown(entry, static_cast<int>(wp)));
            return 0;
        case WM_CHAR: onHotkeyKey(EntryForCharacter(entry, static_cast<int>(wp))); return 0;
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
        case WM_UNDO:
        case WM_CONTEXTMENU: return 0;
    }
    return std::nullopt;
}

}  // namespace vlm
