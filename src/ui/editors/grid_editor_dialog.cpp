#include "ui/editors/grid_editor_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "core/config/text_table.h"
#include "core/scheduling/model.h"
#include "ui/common/dpi.h"

namespace vlm {

namespace {

constexpr int kBoxCount = 94;
// The frames: their first box, how many boxes stand in the grid part, per row, and the
// "every" box below them.
struct FrameDef {
    Text caption;
    int first, count, perRow, every;
};
constexpr FrameDef kFrames[] = {
    {Text::FrameGridDays, 1, 7, 7, kGridDaily},
    {Text::FrameGridHours, kGridFirstHour, 24, 12, kGridHourly},
    {Text::FrameGridMinutes, kGridFirstMinute, 60, 10, kGridMinutely},
};
// Reading order of the buttons at the bottom: Ok, Cancel, Apply.
constexpr int kBottomButtons[] = {0, 2, 1};
constexpr Text kButtonCaptions[] = {Text::GridButtonOk, Text::ButtonApply, Text::ButtonCancelDialog};
constexpr Text kButtonTips[] = {Text::TipOk, Text::TipApply, Text::TipCancel};

}  // namespace

std::string GridEditorDialog::Caption() const { return ScheduleName(ScheduleKind::MultiRunningGeneral); }

void GridEditorDialog::OnCreate() {
    model_.Load();
    // In reading order, frame by frame, so that Tab walks the grid as it is read.
    for (int f = 0; f < 3; ++f) {
        makeControl(WC_BUTTONA, LoadText(kFrames[f].caption), BS_GROUPBOX, kGridFrameId + f);
        std::vector<int> boxes;
        for (int i = 0; i < kFrames[f].count; ++i) boxes.push_back(kFrames[f].first + i);
        boxes.push_back(kFrames[f].every);
        for (int box : boxes) {
            HWND chk = makeControl(WC_BUTTONA, GridCaption(box), BS_AUTOCHECKBOX | WS_TABSTOP, kGridChkId + box);
            SendMessageA(chk, BM_SETCHECK, model_.Checked(box) ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    for (int n : kBottomButtons)
        makeControl(WC_BUTTONA, LoadText(kButtonCaptions[n]), (n == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP,
                    GridBtnId(n));
    applyEnabled();
    tips_.Create(hwnd(), true);
    for (int n = 0; n < 3; ++n) tips_.Add(item(GridBtnId(n)), LoadText(kButtonTips[n]));
}

std::optional<SIZE> GridEditorDialog::Layout() {
    const int margin = S(12), pad = S(12), gap = S(4);
    const int textHeight = textSize("").cy;
    const int rowHeight = std::max(S(22), textHeight + S(6));
    const int captionTop = textHeight + S(6);
    auto boxWidth = [&](int box) { return CheckBoxWidth(textSize(GridCaption(box)).cx, dpi()); };

    // One column width per frame, from its widest caption.
    int columnWidth[3] = {};
    int inner = 0;
    for (int f = 0; f < 3; ++f) {
        for (int i = 0; i < kFrames[f].count; ++i)
            columnWidth[f] = std::max(columnWidth[f], boxWidth(kFrames[f].first + i));
        columnWidth[f] += gap;
        inner = std::max({inner, kFrames[f].perRow * columnWidth[f], boxWidth(kFrames[f].every),
                          GroupBoxWidth(textSize(LoadText(kFrames[f].caption)).cx, dpi()) - 2 * pad});
    }
    const int frameWidth = inner + 2 * pad;

    int y = margin;
    for (int f = 0; f < 3; ++f) {
        const FrameDef& def = kFrames[f];
        const int rows = (def.count + def.perRow - 1) / def.perRow;
        const int frameHeight = captionTop + (rows + 1) * rowHeight + S(8);
        place(kGridFrameId + f, margin, y, frameWidth, frameHeight);
        for (int i = 0; i < def.count; ++i)
            place(kGridChkId + def.first + i, margin + pad + (i % def.perRow) * columnWidth[f],
                  y + captionTop + (i / def.perRow) * rowHeight, columnWidth[f] - gap, rowHeight);
        place(kGridChkId + def.every, margin + pad, y + captionTop + rows * rowHeight, boxWidth(def.every), rowHeight);
        y += frameHeight + S(8);
    }

    int buttonWidth = S(80);
    for (Text caption : kButtonCaptions)
        buttonWidth = std::max(buttonWidth, PushButtonWidth(textSize(LoadText(caption)).cx, dpi()) + S(8));
    const int buttonHeight = std::max(S(25), textHeight + S(10));
    const int contentWidth = std::max(frameWidth, 3 * buttonWidth + 2 * S(6));
    int x = margin + contentWidth - (3 * buttonWidth + 2 * S(6));
    for (int n : kBottomButtons) {
        place(item(GridBtnId(n)), x, y + S(4), buttonWidth, buttonHeight);
        x += buttonWidth + S(6);
    }
    return SIZE{margin + contentWidth + margin, y + S(4) + buttonHeight + margin};
}

void GridEditorDialog::applyEnabled() {
    for (int box = 0; box < kBoxCount; ++box) EnableWindow(item(kGridChkId + box), model_.Enabled(box));
}

void GridEditorDialog::OnCommand(int id, int code, HWND control) {
    if (id >= kGridChkId && id < kGridChkId + kBoxCount) {
        if (code != BN_CLICKED) return;
        const int box = id - kGridChkId;
        model_.Click(box, SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
        if (box == kGridDaily || box == kGridHourly || box == kGridMinutely) applyEnabled();
        return;
    }
    if (control && code != BN_CLICKED) return;
    if (id == GridBtnId(0) || id == GridBtnId(1)) model_.Store();
    if (id == GridBtnId(0) || id == GridBtnId(2)) Close();
}

}  // namespace vlm
