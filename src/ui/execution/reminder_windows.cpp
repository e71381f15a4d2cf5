#include "ui/execution/reminder_windows.h"

#include <commctrl.h>

#include <algorithm>

#include "base/errors.h"
#include "base/text_util.h"
#include "core/config/text_table.h"
#include "ui/execution/reminder_ids.h"
#include "ui/execution/window_helpers.h"

namespace vlm {

namespace {

constexpr UINT_PTR kTmrIsWenZiTiShiSound = 1;
constexpr UINT_PTR kTmrSound = 1, kTmrAutoClose = 2;

// The room of a closed drop-down list in the window's font.
int closedComboHeight(HWND combo, int openHeight) {
    MoveWindow(combo, 0, 0, 60, openHeight, FALSE);
    RECT r;
    GetWindowRect(combo, &r);
    return r.bottom - r.top;
}

}  // namespace

// --- FrmWzts ------------------------------------------------------------------------------

ReminderSetupDialog::~ReminderSetupDialog() {
    if (hwnd()) DestroyWindow(hwnd());
}

std::string ReminderSetupDialog::Caption() const { return LoadText(Text::ReminderTitle); }

void ReminderSetupDialog::OnCreate() {
    tips_.Create(hwnd(), true);
    model_.Load();
    const ReminderSettings& s = model_.State();
    makeControl(WC_EDITA, s.message,
                ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
                WztsTextId(0), WS_EX_CLIENTEDGE);
    makeControl(WC_STATICA, LoadText(Text::AutoCloseLabel), SS_LEFT | SS_NOPREFIX, WztsLabelId(0));
    HWND co = makeControl(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kWztsDelayId);
    for (int d = 0; d < kAutoCloseDelayCount; ++d)
        SendMessageA(co, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(d).c_str()));
    SendMessageA(co, CB_SETCURSEL, static_cast<WPARAM>(s.delay), 0);
    makeControl(WC_STATICA, LoadText(Text::SecondsWord), SS_LEFT | SS_NOPREFIX, WztsLabelId(1));
    const Text boxes[] = {Text::CheckAlwaysOnTop, Text::CheckPlaySound, Text::CheckCyclePlay};
    const bool checked[] = {s.onTop, s.playSound, s.cycle};
    for (int n = 0; n < 3; ++n) {
        HWND box = makeControl(WC_BUTTONA, LoadText(boxes[n]), BS_AUTOCHECKBOX | WS_TABSTOP, WztsCheckId(n));
        SendMessageA(box, BM_SETCHECK, checked[n] ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    makeControl(WC_EDITA, s.soundFile, ES_AUTOHSCROLL | WS_TABSTOP, WztsTextId(1), WS_EX_CLIENTEDGE);
    const Text captions[] = {Text::ButtonOk,       Text::ButtonApplyReminder, Text::ButtonCancelReminder,
                             Text::ButtonAddSound, Text::ButtonPlaySound,     Text::ButtonStopSound};
    const Text tips[] = {Text::TipOk,       Text::TipApply,     Text::TipCancel,
                         Text::TipAddAudio, Text::TipPlayAudio, Text::TipStopPlay};
    for (int n : {3, 4, 5, 0, 1, 2}) {
        HWND button = makeControl(WC_BUTTONA, LoadText(captions[n]),
                                  (n == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, WztsButtonId(n));
        tips_.Add(button, LoadText(tips[n]));
    }
    enableSoundControls();
}

std::optional<SIZE> ReminderSetupDialog::Layout() {
    const int margin = S(12), gap = S(6), rowGap = S(10);
    const int line = textSize("").cy;
    const int buttonHeight = std::max(S(25), line + S(10));
    const int rowHeight = std::max(closedComboHeight(item(kWztsDelayId), S(200)), line + S(8));
    auto captionOf = [&](int id) { return WindowText(item(id)); };
    auto buttonWidth = [&](int id) {
        return std::max(S(75), PushButtonWidth(static_cast<int>(textSize(captionOf(id)).cx), dpi()));
    };
    auto labelWidth = [&](int id) { return static_cast<int>(textSize(captionOf(id)).cx) + S(2); };
    auto boxWidth = [&](int id) { return CheckBoxWidth(static_cast<int>(textSize(captionOf(id)).cx), dpi()); };

    const int coWidth = DropDownWidth(static_cast<int>(textSize("59").cx), dpi());
    const int delayRow = labelWidth(WztsLabelId(0)) + gap + coWidth + gap + labelWidth(WztsLabelId(1));
    const int boxesRow = boxWidth(WztsCheckId(0)) + boxWidth(WztsCheckId(1)) + boxWidth(WztsCheckId(2)) + 4 * gap;
    const int soundButtons = buttonWidth(WztsButtonId(3)) + buttonWidth(WztsButtonId(4)) + buttonWidth(WztsButtonId(5));
    int bottomButton = 0;
    for (int n = 0; n < 3; ++n) bottomButton = std::max(bottomButton, buttonWidth(WztsButtonId(n)));
    const int width =
        std::max({S(409), delayRow, boxesRow, S(160) + 3 * gap + soundButtons, 3 * bottomButton + 2 * gap});

    int y = margin;
    place(WztsTextId(0), margin, y, width, S(150));
    y += S(150) + rowGap;
    int x = margin;
    place(WztsLabelId(0), x, y + (rowHeight - line) / 2, labelWidth(WztsLabelId(0)), line);
    x += labelWidth(WztsLabelId(0)) + gap;
    place(kWztsDelayId, x, y, coWidth, S(220));
    x += coWidth + gap;
    place(WztsLabelId(1), x, y + (rowHeight - line) / 2, labelWidth(WztsLabelId(1)), line);
    y += rowHeight + rowGap;
    x = margin;
    for (int n = 0; n < 3; ++n) {
        place(WztsCheckId(n), x, y, boxWidth(WztsCheckId(n)), rowHeight);
        x += boxWidth(WztsCheckId(n)) + 2 * gap;
    }
    y += rowHeight + rowGap;
    const int pathWidth = width - soundButtons - 3 * gap;
    place(WztsTextId(1), margin, y + (buttonHeight - rowHeight) / 2, pathWidth, rowHeight);
    x = margin + pathWidth + gap;
    for (int n = 3; n < 6; ++n) {
        place(WztsButtonId(n), x, y, buttonWidth(WztsButtonId(n)), buttonHeight);
        x += buttonWidth(WztsButtonId(n)) + gap;
    }
    y += buttonHeight + 2 * rowGap;
    x = margin + width - 3 * bottomButton - 2 * gap;
    for (int n = 0; n < 3; ++n) {
        place(WztsButtonId(n), x, y, bottomButton, buttonHeight);
        x += bottomButton + gap;
    }
    return SIZE{width + 2 * margin, y + buttonHeight + margin};
}

void ReminderSetupDialog::readControls() {
    ReminderSettings& s = model_.State();
    s.message = WindowText(item(WztsTextId(0)));
    const auto delay = static_cast<int>(SendMessageA(item(kWztsDelayId), CB_GETCURSEL, 0, 0));
    if (delay >= 0) s.delay = delay;
    auto checked = [&](int n) { return SendMessageA(item(WztsCheckId(n)), BM_GETCHECK, 0, 0) == BST_CHECKED; };
    s.onTop = checked(0);
    s.playSound = checked(1);
    s.cycle = checked(2);
    s.soundFile = WindowText(item(WztsTextId(1)));
}

void ReminderSetupDialog::enableSoundControls() {
    const bool on = model_.SoundControlsEnabled();
    for (int id : {WztsCheckId(2), WztsTextId(1), WztsButtonId(3), WztsButtonId(4), WztsButtonId(5)})
        EnableWindow(item(id), on);
}

void ReminderSetupDialog::addSoundFile() {
    if (model_.AddSoundFile(reinterpret_cast<WindowHandle>(hwnd())))
        SetWindowTextA(item(WztsTextId(1)), model_.State().soundFile.c_str());
}

void ReminderSetupDialog::OnCommand(int id, int code, HWND control) {
    if (control && code != BN_CLICKED) return;
    const auto owner = reinterpret_cast<WindowHandle>(hwnd());
    if (id == WztsCheckId(1)) {
        readControls();
        enableSoundControls();
    } else if (id == WztsButtonId(0) || id == WztsButtonId(1)) {
        readControls();
        const bool stored = model_.Store(owner);
        // Asked for a file, the user may have chosen one.
        SetWindowTextA(item(WztsTextId(1)), model_.State().soundFile.c_str());
        if (stored && id == WztsButtonId(0)) Close();
    } else if (id == WztsButtonId(2)) {
        Close();
    } else if (id == WztsButtonId(3)) {
        readControls();
        addSoundFile();
    } else if (id == WztsButtonId(4)) {
        readControls();
        if (model_.Play(owner)) SetTimer(hwnd(), kTmrIsWenZiTiShiSound, 100, nullptr);
        SetWindowTextA(item(WztsTextId(1)), model_.State().soundFile.c_str());
    } else if (id == WztsButtonId(5)) {
        model_.Stop();
        KillTimer(hwnd(), kTmrIsWenZiTiShiSound);
    }
}

void ReminderSetupDialog::OnTimer(UINT_PTR id) {
    if (id == kTmrIsWenZiTiShiSound && model_.WatchTick()) KillTimer(hwnd(), kTmrIsWenZiTiShiSound);
}

void ReminderSetupDialog::OnDestroy() {
    // A test play ends with its window: nothing would be left to stop it.
    KillTimer(hwnd(), kTmrIsWenZiTiShiSound);
    model_.Stop();
    tips_.Destroy();
}

// --- FrmWzts2 -----------------------------------------------------------------------------

ReminderPopup::~ReminderPopup() {
    if (hwnd()) DestroyWindow(hwnd());
}

std::string ReminderPopup::Caption() const { return LoadText(Text::ReminderTitle); }

void ReminderPopup::OnCreate() {
    model_.Load();
    // "&Close" first: it has the focus, and Enter and Esc close.
    makeControl(WC_BUTTONA, model_.CloseCaption(), BS_DEFPUSHBUTTON | WS_TABSTOP, kPopupCloseId);
    makeControl(WC_EDITA, model_.Message(),
                ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
                kPopupTextId, WS_EX_CLIENTEDGE);
    if (model_.AutoCloses()) SetTimer(hwnd(), kTmrAutoClose, 1000, nullptr);
    if (model_.OnTop()) SetTopmost(hwnd(), true);
    if (model_.SoundIntervalMs()) SetTimer(hwnd(), kTmrSound, static_cast<UINT>(model_.SoundIntervalMs()), nullptr);
}

std::optional<SIZE> ReminderPopup::Layout() {
    const int margin = S(10), gap = S(8);
    const int line = textSize("").cy;
    const int buttonHeight = std::max(S(25), line + S(10));
    // Wide enough for the longest countdown caption.
    const std::string widest = FormatText(LoadText(Text::ButtonCloseCounting), {"59"});
    const int buttonWidth = std::max(S(90), PushButtonWidth(static_cast<int>(textSize(widest).cx), dpi()));
    const int width = S(385), textHeight = S(230);
    place(kPopupTextId, margin, margin, width, textHeight);
    const int y = margin + textHeight + gap;
    place(kPopupCloseId, margin + (width - buttonWidth) / 2, y, buttonWidth, buttonHeight);
    return SIZE{width + 2 * margin, y + buttonHeight + margin};
}

void ReminderPopup::close() {
    if (closed_) return;
    closed_ = true;
    KillTimer(hwnd(), kTmrSound);
    KillTimer(hwnd(), kTmrAutoClose);
    RunStep([&] { model_.Closing(); });
}

void ReminderPopup::OnCommand(int id, int code, HWND control) {
    if (control && code != BN_CLICKED) return;
    if (id == IDOK || id == IDCANCEL) {
        close();
        Close();
    }
}

void ReminderPopup::OnTimer(UINT_PTR id) {
    if (id == kTmrAutoClose) {
        if (model_.AutoCloseTick()) {
            close();
            Close();
        } else {
            SetWindowTextA(item(kPopupCloseId), model_.CloseCaption().c_str());
        }
    } else if (id == kTmrSound && !model_.SoundTick()) {
        KillTimer(hwnd(), kTmrSound);
    }
}

void ReminderPopup::OnDestroy() { close(); }

// --- The companion ----------------------------------------------------------------------------

AppReminderWindows::~AppReminderWindows() { CloseAll(); }

HWND AppReminderWindows::popupOwner() {
    if (!owner_) {
        owner_ = std::make_unique<PopupOwner>();
        if (!owner_->Create()) owner_.reset();
    }
    return owner_ ? owner_->hwnd() : nullptr;
}

void AppReminderWindows::ShowPopup() { ShowPopup(std::string()); }

void AppReminderWindows::ShowPopup(const std::string& firstLine) {
    // Popups closed meanwhile are let go.
    std::erase_if(popups_, [](const auto& p) { return !p->Open(); });
    ReminderSettings reminder = LoadReminderSettings(config_, perEntry_);
    if (!firstLine.empty()) reminder.message = firstLine + "\r\n\r\n" + reminder.message;
    auto popup = std::make_unique<ReminderPopup>(audio_, settings_, std::move(reminder));
    if (popup->CreateModeless(popupOwner())) popups_.push_back(std::move(popup));
}

void AppReminderWindows::OpenSetup(HWND owner) {
    ReminderSetupDialog setup(config_, perEntry_, prompter_, dialogs_, audio_, settings_);
    setup.SetPromptOwner(promptOwner_);
    setup.ShowModal(owner);
}

void AppReminderWindows::CloseAll() {
    while (!popups_.empty()) popups_.pop_back();
}

std::vector<HWND> AppReminderWindows::Popups() const {
    std::vector<HWND> open;
    for (const auto& p : popups_)
        if (p->Open()) open.push_back(p->hwnd());
    return open;
}

}  // namespace vlm
