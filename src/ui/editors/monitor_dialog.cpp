#include "ui/editors/monitor_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "core/config/text_table.h"
#include "ui/editors/editor_ids.h"
#include "ui/editors/process_picker_dialog.h"

namespace vlm {

namespace {

constexpr UINT_PTR kTimerTi = 1;
// The number box's check runs once the focus has settled, never inside WM_KILLFOCUS.
constexpr UINT kCheckNumberBox = WM_APP + 1;

// Reading order of the buttons at the bottom: Ok, Cancel, Apply.
constexpr int kBottomButtons[] = {0, 2, 1};

}  // namespace

MonitorDialog::MonitorDialog(ConfigFile& cfg, Prompter& prompter, System& system, ScheduleKind kind)
    : system_(system), model_(cfg, prompter, system, kind) {}

MonitorDialog::~MonitorDialog() {
    if (hwnd()) DestroyWindow(hwnd());
}

HWND MonitorDialog::createControl(const MonitorControl& c, int& labelNumber) {
    const auto& state = model_.State();
    switch (c.type) {
        case MonitorControlType::Label:
            return makeControl(WC_STATICA, c.caption, SS_LEFT, kMonitorLabelId + labelNumber++);
        case MonitorControlType::List: {
            HWND list =
                makeControl(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kMonitorCoId + c.index);
            for (const auto& entry : c.entries)
                SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
            SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(state.positions[static_cast<size_t>(c.index)]), 0);
            return list;
        }
        case MonitorControlType::NumberBox:
            numberBox_ = makeControl(WC_COMBOBOXA, "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
                                     kMonitorCoId + c.index);
            showNumberBox();
            return numberBox_;
        case MonitorControlType::TextBox:
            return makeControl(WC_EDITA, state.programName, ES_AUTOHSCROLL | WS_TABSTOP, kMonitorTeId,
                               WS_EX_CLIENTEDGE);
    }
    return nullptr;
}

void MonitorDialog::OnCreate() {
    model_.Load();
    const MonitorForm& form = model_.Form();
    int labelNumber = 0;
    for (const auto& line : form.lines) {
        std::vector<Slot> slots(line.size());
        for (size_t i = 0; i < line.size(); ++i) {
            // A unit label is made just before the control it names, so that its access key
            // and the tab order reach that control; it still shows to the control's right.
            const bool unitFollows = i + 1 < line.size() && line[i + 1].namesLeft;
            if (unitFollows) slots[i + 1] = {createControl(line[i + 1], labelNumber), &line[i + 1]};
            slots[i] = {createControl(line[i], labelNumber), &line[i]};
            if (unitFollows) ++i;
        }
        lines_.push_back(std::move(slots));
    }
    if (form.programTools) {
        makeControl(WC_BUTTONA, model_.CaptureCaption(), BS_PUSHBUTTON | WS_TABSTOP, MonitorCbId(3));
        makeControl(WC_BUTTONA, LoadText(kMonitorHelpCaption), BS_PUSHBUTTON | WS_TABSTOP, MonitorCbId(4));
        makeControl(WC_BUTTONA, LoadText(kMonitorAddProcessCaption), BS_PUSHBUTTON | WS_TABSTOP, MonitorCbId(5));
    }
    for (int n : kBottomButtons)
        makeControl(WC_BUTTONA, LoadText(kMonitorButtonCaptions[n]), (n == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP,
                    MonitorCbId(n));
    tips_.Create(hwnd(), true);
    for (int n = 0; n < 3; ++n) tips_.Add(item(MonitorCbId(n)), LoadText(kMonitorButtonTips[n]));
}

std::optional<SIZE> MonitorDialog::Layout() {
    const int margin = S(12), gap = S(6), unitGap = S(4), lineGap = S(12);
    const int textHeight = textSize("").cy;
    const int buttonHeight = std::max(S(25), textHeight + S(10));

    // The height of a closed drop-down list in this font.
    int rowHeight = textHeight + S(8);
    for (const auto& line : lines_)
        for (const auto& slot : line)
            if (slot.control->type == MonitorControlType::List) {
                place(slot.hwnd, 0, 0, S(60), S(200));
                RECT r;
                GetWindowRect(slot.hwnd, &r);
                rowHeight = r.bottom - r.top;
            }

    auto widthOf = [&](const MonitorControl& c) {
        switch (c.type) {
            case MonitorControlType::Label: return static_cast<int>(textSize(c.caption).cx) + S(2);
            case MonitorControlType::NumberBox: return S(100);
            case MonitorControlType::TextBox: return S(160);  // at least; it takes the rest of its line
            case MonitorControlType::List: {
                int widest = 0;
                for (const auto& e : c.entries) widest = std::max(widest, static_cast<int>(textSize(e).cx));
                return widest + S(32);  // room for the arrow
            }
        }
        return 0;
    };

    // Buttons: captions fit, at least the usual width.
    auto buttonWidth = [&](const std::string& caption) {
        return std::max(S(80), static_cast<int>(textSize(caption).cx) + S(24));
    };
    int okWidth = 0;
    for (int n = 0; n < 3; ++n) okWidth = std::max(okWidth, buttonWidth(LoadText(kMonitorButtonCaptions[n])));
    const int bottomRowWidth = 3 * okWidth + 2 * gap;
    int toolWidths[3] = {};
    int toolsRowWidth = 0;
    if (model_.Form().programTools) {
        // The capture button keeps one width for both of its captions.
        toolWidths[0] = std::max(buttonWidth(LoadText(Text::StartCaptureCaption)), buttonWidth(LoadText(Text::StopCaptureCaption)));
        toolWidths[1] = buttonWidth(LoadText(kMonitorHelpCaption));
        toolWidths[2] = buttonWidth(LoadText(kMonitorAddProcessCaption));
        toolsRowWidth = toolWidths[0] + toolWidths[1] + toolWidths[2] + 2 * gap;
    }

    // Widths of the lines as sentences, left to right.
    int contentWidth = std::max(bottomRowWidth, toolsRowWidth);
    for (const auto& line : lines_) {
        int x = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            if (i) x += line[i].control->namesLeft ? unitGap : gap;
            x += widthOf(*line[i].control);
        }
        contentWidth = std::max(contentWidth, x);
    }

    int y = margin;
    for (const auto& line : lines_) {
        int x = margin;
        for (size_t i = 0; i < line.size(); ++i) {
            const MonitorControl& c = *line[i].control;
            if (i) x += c.namesLeft ? unitGap : gap;
            int w = widthOf(c);
            if (c.type == MonitorControlType::TextBox) w = margin + contentWidth - x;
            if (c.type == MonitorControlType::Label)
                place(line[i].hwnd, x, y + (rowHeight - textHeight) / 2, w, textHeight);
            else if (c.type == MonitorControlType::TextBox)
                place(line[i].hwnd, x, y, w, rowHeight);
            else
                place(line[i].hwnd, x, y, w, S(220));  // the height of the open list
            x += w;
        }
        y += rowHeight + lineGap;
    }
    if (model_.Form().programTools) {
        int x = margin;
        for (int k = 0; k < 3; ++k) {
            place(item(MonitorCbId(3 + k)), x, y, toolWidths[k], buttonHeight);
            x += toolWidths[k] + gap;
        }
        y += buttonHeight + lineGap;
    }
    y += S(4);
    int x = margin + contentWidth - bottomRowWidth;
    for (int n : kBottomButtons) {
        place(item(MonitorCbId(n)), x, y, okWidth, buttonHeight);
        x += okWidth + gap;
    }
    return SIZE{margin + contentWidth + margin, y + buttonHeight + margin};
}

void MonitorDialog::readControls() {
    MonitorSettings& state = model_.State();
    for (const auto& line : lines_)
        for (const auto& slot : line) {
            switch (slot.control->type) {
                case MonitorControlType::List: {
                    const auto position = static_cast<int>(SendMessageA(slot.hwnd, CB_GETCURSEL, 0, 0));
                    if (position >= 0) state.SetPosition(static_cast<size_t>(slot.control->index), position);
                    break;
                }
                case MonitorControlType::NumberBox: state.threshold.text = WindowText(slot.hwnd); break;
                case MonitorControlType::TextBox: state.programName = WindowText(slot.hwnd); break;
                case MonitorControlType::Label: break;
            }
        }
}

void MonitorDialog::showNumberBox() {
    if (!numberBox_) return;
    const NumberBox& box = model_.State().threshold;
    SendMessageA(numberBox_, CB_RESETCONTENT, 0, 0);
    for (const auto& entry : box.history)
        SendMessageA(numberBox_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    SetWindowTextA(numberBox_, box.text.c_str());
}

void MonitorDialog::numberBoxLeft() {
    // Only a move of the focus inside the dialog counts: closing it, or switching to another
    // program, leaves the box as it is.
    HWND focus = GetFocus();
    if (closing() || !numberBox_ || !focus || !IsChild(hwnd(), focus)) return;
    if (focus == numberBox_ || IsChild(numberBox_, focus)) return;
    readControls();
    model_.NumberBoxLeft();
    showNumberBox();
}

void MonitorDialog::store() {
    readControls();
    model_.Store();
    showNumberBox();
}

void MonitorDialog::toggleCapture() {
    model_.ToggleCapture();
    if (model_.Capturing())
        SetTimer(hwnd(), kTimerTi, kCaptureIntervalMs, nullptr);
    else
        KillTimer(hwnd(), kTimerTi);
    SetWindowTextA(item(MonitorCbId(3)), model_.CaptureCaption().c_str());
}

void MonitorDialog::captureTick() {
    HWND te = item(kMonitorTeId);
    model_.State().programName = WindowText(te);
    // A modal window of the dialog's own (the picker, a message box) disables it.
    if (model_.CaptureTick(reinterpret_cast<WindowHandle>(hwnd()), !IsWindowEnabled(hwnd())))
        SetWindowTextA(te, model_.State().programName.c_str());
}

void MonitorDialog::addProcess() {
    ProcessPickerDialog picker(system_, MonitorDialogModel::PickerTarget(), [&](const std::vector<std::string>& names) {
        model_.ProcessesPicked(names);
        SetWindowTextA(item(kMonitorTeId), model_.State().programName.c_str());
    });
    picker.ShowModal(hwnd());
}

void MonitorDialog::OnCommand(int id, int code, HWND control) {
    if (control == numberBox_ && numberBox_) {
        if (code == CBN_KILLFOCUS) PostMessageA(hwnd(), kCheckNumberBox, 0, 0);
        return;
    }
    if (id >= kMonitorCoId && id < kMonitorCoId + 6) {
        if (code == CBN_SELCHANGE) {
            const auto position = static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0));
            if (position >= 0) model_.State().SetPosition(static_cast<size_t>(id - kMonitorCoId), position);
        }
        return;
    }
    if (control && code != BN_CLICKED) return;
    if (id == MonitorCbId(0)) {
        store();
        Close();
    } else if (id == MonitorCbId(1)) {
        store();
    } else if (id == MonitorCbId(2)) {
        Close();
    } else if (id == MonitorCbId(3)) {
        toggleCapture();
    } else if (id == MonitorCbId(4)) {
        model_.Help();
    } else if (id == MonitorCbId(5)) {
        readControls();
        addProcess();
    }
}

std::optional<LRESULT> MonitorDialog::OnMessage(UINT msg, WPARAM, LPARAM) {
    if (msg != kCheckNumberBox) return std::nullopt;
    numberBoxLeft();
    return TRUE;
}

void MonitorDialog::OnTimer(UINT_PTR id) {
    if (id == kTimerTi) captureTick();
}

void MonitorDialog::OnDestroy() {
    KillTimer(hwnd(), kTimerTi);
    tips_.Destroy();
}

}  // namespace vlm
